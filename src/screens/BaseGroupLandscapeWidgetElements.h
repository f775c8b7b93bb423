#pragma once

#include "animation/EffectorGroup.h"
#include "core/WeakRef.h"
#include "model/Game.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <string>
#include <utility>
#include <vector>

class BaseElementImage;
class BaseGroupLandscapeGameWidget;
class GroupImage;
class JImage;

// The element page of one side of the landscape field: the open group's
// button, its sketch, a frame and one slot per element of the group, holding
// the element's picture when it is opened and the "empty" picture otherwise.
// The page rebuilds itself when its group or the group's list changed, runs
// its own opening, closing and spotlight animations, and tells its owner (the
// field) about a click on the group button. It deletes only what it created.
// Main thread only.
class BaseGroupLandscapeWidgetElements : public Widget, public JButtonDelegate {
public:
    using ElementList = std::vector<Game::ElementInfo*>;

    BaseGroupLandscapeWidgetElements();
    ~BaseGroupLandscapeWidgetElements() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void describe(std::string& out) const override;
    void buttonClicked(JButton* button) override { onButtonClicked(button); }

    virtual void setGroup(const std::string& group);
    virtual std::string getGroupName() const { return groupName_; }
    virtual ElementList getElementList() const { return elements_; }
    virtual void onButtonClicked(JButton* button);
    // The bounds of "group_placeholder" at its origin in the page's
    // coordinates; a zero rectangle without it.
    virtual ofRectangle getGroupPlaceholderRect();
    virtual void animateOpen(const std::string& group, double seconds);
    virtual void animateClose(const std::string& group, double seconds);
    virtual void spotlightElement(const std::string& element, double seconds, double delaySeconds);
    // The visible element picture that the dragged widget covers most, and
    // the covered fraction of it; null and 0 when it covers none.
    virtual BaseElementImage* findDropTarget(Widget* dragged, float& fraction) = 0;
    // The first placed picture whose element is exactly the name; null when
    // none is (or the name's slot holds an empty picture).
    virtual BaseElementImage* findElementPicture(const std::string& element);
    virtual bool isAnimating() const { return !animations_.isFinished(); }
    virtual void clearPage();
    virtual void loadSketch();
    virtual std::pair<std::string, ElementList> getContent() const { return {groupName_, elements_}; }
    virtual void setDisplayedContent(const std::string& group, const ElementList& elements);
    virtual void setGroupButton(GroupImage* button);
    virtual GroupImage* getGroupButton() const { return groupButton_; }
    virtual std::vector<Widget*> getPlacedItems() const { return placedItems_; }
    virtual void addPlacedItem(Widget* item) { placedItems_.push_back(item); }

    void setOwner(BaseGroupLandscapeGameWidget* owner) { owner_.reset(owner); }
    BaseGroupLandscapeGameWidget* getOwner() const { return owner_.get(); }
    void setSide(int side) { side_ = side; }
    int getSide() const { return side_; }
    const std::string& getSketchPath() const { return sketchPath_; }
    EffectorGroup& getAnimations() { return animations_; }

protected:
    // Fills the element list from the current game in display order and
    // arranges the page at once.
    void rebuildElementList();
    JImage* findSketch();
    // Runs the chain in the page's own group, first steps applied at once.
    void startChain(Effector* chain);

private:
    bool contentChanged() const;
    void releaseSketch();

    WeakRef<BaseGroupLandscapeGameWidget> owner_;
    int side_ = -1;
    std::string groupName_;
    ElementList elements_;
    std::string shownGroupName_;
    ElementList shownElements_;
    GroupImage* groupButton_ = nullptr;
    std::string sketchPath_;
    std::vector<Widget*> placedItems_;
    EffectorGroup animations_;
};
