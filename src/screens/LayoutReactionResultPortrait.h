#pragma once

#include "screens/LayoutReactionResult.h"

class GroupImage;
class JImage;
class ScalingImage;

// The portrait result screen: the results in a row, the group icons sliding
// in from the sides, a turning ray under every new element; "back" hands the
// icons' places to the groups screen ("GROUPS_INITIAL").
class LayoutReactionResultPortrait : public LayoutReactionResult {
public:
    struct Picture {
        ElementImage* picture = nullptr;
        GroupImage* icon = nullptr;
        JImage* ray = nullptr;
    };

    static constexpr float kIconScale = 0.8f;
    static constexpr double kIconSlideSeconds = 0.2;

    ~LayoutReactionResultPortrait() override;

    void didDisappear() override;
    void update(JTime elapsed) override;
    void render() override;
    void showResults(Game* game, Widget* groups, Widget* elements) override;
    bool goBack(const std::vector<std::string>& params) override;

    const std::vector<Picture>& getPictures() const { return pictures_; }
    // "GROUPS_INITIAL": one CSV row per icon, the group name quoted when it
    // holds a comma, quote or line break.
    std::string groupRectsText() const;
    // One such row: the group name (quoted only when it must be) and the frame.
    static std::string groupRectRow(const std::string& group, const ofRectangle& frame);

private:
    Widget* getField();
    // Particles on every picture of a new result.
    void addParticles();
    void clearPictures();

    std::vector<Picture> pictures_;
    ScalingImage* rayImage_ = nullptr;
    std::string rayName_;
    double clock_ = 0.0;
};
