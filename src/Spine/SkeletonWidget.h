#pragma once

#include "animation/SkeletonControl.h"
#include "ui/Flip.h"
#include "ui/Widget.h"

#include <string>

// Stand-in for the skeleton animation widget (layout tag "SkeletonWidget")
// until the skeleton runtime lands: it draws nothing, and `play` and `setFlip`
// only store their arguments, for tests and the dump. The real widget
// replaces this class under the same names.
class SkeletonWidget : public Widget, public Flip, public SkeletonControl {
public:
    SkeletonWidget();
    explicit SkeletonWidget(const std::string& name);
    ~SkeletonWidget() override;

    // Starts the named animation, looping or once.
    void play(const std::string& name, bool loop) override;
    void setFlip(bool x, bool y) override;
    // " play=NAME,LOOP flip=X,Y", each once it was called.
    void describe(std::string& out) const override;

    const std::string& getPlayedName() const { return playedName_; }
    bool isPlayedLooping() const { return playedLoop_; }
    int getPlayCount() const { return playCount_; }
    int getFlipCount() const { return flipCount_; }

private:
    std::string playedName_;
    bool playedLoop_ = false;
    int playCount_ = 0;
    int flipCount_ = 0;
};
