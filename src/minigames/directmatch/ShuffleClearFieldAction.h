#pragma once

#include "minigames/directmatch/FieldAction.h"

#include <vector>

namespace zo_directmatch {

class LayoutMatchDirect;

// Clears the whole field: the resting tiles spin away column by column from
// the left, each column from its bottom tile up; falling tiles go at once.
class ShuffleClearFieldAction : public FieldAction {
public:
    explicit ShuffleClearFieldAction(LayoutMatchDirect* screen);
    ~ShuffleClearFieldAction() override;

    void update(float dt) override;
    bool isFinished() const override;
    void draw() override;

protected:
    LayoutMatchDirect* screen_;
    std::vector<RenderedMatch2Element*> tiles_;
};

} // namespace zo_directmatch
