#pragma once

#include "types/ofRectangle.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/TextEngine.h"

#include <cstdint>
#include <string>

class ScalingFont;
class ScalingImage;

// The button of one element group (layout tag "GroupImage"): the group's
// picture, a "new" badge counting the group's unseen elements, a halo that
// fades in as the button grows to full size (portrait layouts only) and
// optionally the group's localised name. A tap is an ordinary button click
// without sound, glow or press animation. Main thread only.
class GroupImage : public JButton {
public:
    static const std::string kHaloImage;

    // For layout files: no group yet.
    GroupImage();
    // Named `widgetName`, else `groupName`; the frame and the layout frame are
    // the largest group picture's size.
    GroupImage(const std::string& groupName, const std::string& widgetName);
    ~GroupImage() override;

    // The button's attributes, then "group", "show_badge", "show_halo" and
    // "show_text".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // The button's, then the caption when it is shown.
    void willAppear() override;
    // Chooses the badge, then the button's update.
    void update(JTime elapsed) override;
    // The picture, the halo, the caption; the badge is a child.
    void draw() override;
    void loadResources(bool async) override;
    void unloadResources() override;
    // Sizes the badge to its picture scaled like the button and puts it in the
    // top right corner.
    void arrangeChildren() override;
    void describe(std::string& out) const override;

    const std::string& getGroupName() const { return groupName_; }
    // A new name runs the disappear and appear hooks so that picture, badge
    // and caption follow it.
    void setGroupName(const std::string& name);
    void setShowHalo(bool show) { showHalo_ = show; }
    bool isHaloShown() const { return showHalo_; }
    void setShowBadge(bool show) { showBadge_ = show; }
    bool isBadgeShown() const { return showBadge_; }
    void setShowText(bool show) { showText_ = show; }
    bool isTextShown() const { return showText_; }
    // Takes the other's group, frame, alpha, rotation and flags.
    void assign(const GroupImage& other);

    const std::string& getBadgePath() const { return badgePath_; }
    JImage& getBadge() { return badge_; }
    ScalingImage* getHaloImage() const { return haloImage_; }
    uint32_t getHaloColor() const { return haloColor_; }
    const std::string& getCaptionText() const { return captionText_; }
    bool usesSmallCaptionFont() const { return smallCaptionLevel_; }
    // The caption's place in a frame of that size.
    static ofRectangle computeCaptionRect(float width, float height);

    // The badge picture of a count of new elements; empty for none.
    static const std::string& badgePathFor(int64_t newCount);

private:
    // Gives the current badge picture back and shows the one of the path.
    void setBadgeImage(const std::string& path);
    void releaseHalo();
    void loadFonts();
    void layoutCaption();
    void drawCaption();
    void drawHalo();

    std::string badgePath_;
    JImage badge_;
    // The badge picture was taken from the image cache and is owed back.
    bool badgeHeld_ = false;
    std::string groupName_;
    bool showBadge_ = true;
    bool showHalo_ = false;
    ScalingImage* haloImage_ = nullptr;
    uint32_t haloColor_ = 0xFFFFFFFFu;
    bool showText_ = false;
    ScalingFont* captionFont_ = nullptr;
    ScalingFont* smallCaptionFont_ = nullptr;
    uint32_t captionColor_ = 0xFF000000u;
    std::string captionText_;
    bool smallCaptionLevel_ = false;
    // The caption laid out at its first draw in a frame, then redrawn.
    TextRuns captionRuns_;
    ofRectangle captionRunsRect_;
    bool captionRunsValid_ = false;
};
