#pragma once

#include "animation/EffectorGroup.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class BaseGroupLandscapeGameWidget;
class GroupImage;

// The groups list of one side of the landscape field ("groups"): one button
// per opened group, placed on the grid template of
// "interface/closed_groups_widget.xml" for the number of groups and scaled to
// fit. A click asks the owner (the field) to open the group; the field lets
// the pane fly the button to the element page and back. Buttons are rebuilt
// only at will-appear and only when the groups changed. Main thread only.
class GroupLandscapeWidgetGroups : public Widget, public JButtonDelegate, public EventListener {
public:
    static constexpr const char* kGridFile = "interface/closed_groups_widget.xml";

    GroupLandscapeWidgetGroups();
    ~GroupLandscapeWidgetGroups() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void arrangeChildren() override;
    void describe(std::string& out) const override;
    void buttonClicked(JButton* button) override { onButtonClicked(button); }
    bool onEvent(const Event&) override { return false; }

    virtual void collectGroups();
    virtual void onButtonClicked(JButton* button);
    virtual bool answersFalse() { return false; }

    void animateOpenGroup(const std::string& group, const ofRectangle& target, double seconds, double delaySeconds);
    void animateCloseGroup(const std::string& group, const ofRectangle& source, double seconds);
    bool isAnimating() const { return !animations_.isFinished(); }
    const std::vector<std::string>& getGroupNames() const { return groupNames_; }
    const std::vector<GroupImage*>& getGroupButtons() const { return buttons_; }
    Widget& getGridWidget() { return grid_; }
    float getCellWidth() const { return cellWidth_; }
    float getCellHeight() const { return cellHeight_; }
    float getOffsetX() const { return offsetX_; }
    float getOffsetY() const { return offsetY_; }

    void setOwner(BaseGroupLandscapeGameWidget* owner) { owner_.reset(owner); }
    BaseGroupLandscapeGameWidget* getOwner() const { return owner_.get(); }
    void setSide(int side) { side_ = side; }
    int getSide() const { return side_; }

protected:
    // The list `collectGroups` fills.
    std::vector<std::string>& groupNames() { return groupNames_; }

private:
    void rebuildButtons();
    void clearButtons();
    GroupImage* buttonOf(const std::string& group) const;

    WeakRef<BaseGroupLandscapeGameWidget> owner_;
    int side_ = -1;
    Widget grid_;
    std::vector<std::string> groupNames_;
    std::vector<std::string> shownGroupNames_;
    std::vector<GroupImage*> buttons_;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    EffectorGroup animations_;
};
