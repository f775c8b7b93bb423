#pragma once

#include "screens/LayoutReactionResult.h"

// The landscape result screen: the results in columns, each group icon
// dropping in from above into "groups" with its element picture below in
// "elements", under a fading rainbow and a turning light.
class LayoutReactionResultLandscape : public LayoutReactionResult {
public:
    ~LayoutReactionResultLandscape() override;

    void willDisappear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    void showResults(Game* game, Widget* groups, Widget* elements) override;
    void setupButtons(Json& document) override;

    const std::vector<Widget*>& getCreatedWidgets() const { return createdWidgets_; }

private:
    void clearCreated();

    std::vector<Widget*> createdWidgets_;
    int soundsDue_ = 0;
    double soundClock_ = 0.0;
};
