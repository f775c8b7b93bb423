#pragma once

#include "animation/EffectorGroup.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "screens/ElementImageDelegate.h"
#include "screens/GhostOffer.h"
#include "screens/GroupLayoutOperation.h"
#include "ui/DialogDelegate.h"
#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"
#include "ui/PaneControllerWidgetDelegate.h"
#include "ui/Widget.h"

#include <deque>
#include <map>
#include <string>
#include <utility>

class BaseElementImage;
class BaseGroupLandscapeWidgetElements;
class GroupLandscapeWidgetGroups;
class LogicElementInfo;
class PaneControllerWidget;

// The landscape game field ("game"): two sides, "left" (0) and "right" (1),
// each a pane controller whose pane "game" holds a groups list and an element
// page. The field wires the sides to itself at every showing, opens and
// closes groups on them, runs a queue of side operations one step at a time
// while nothing animates, switches panes and drives the search buttons, and
// owns the element interaction: dragging a larger copy, highlighting the
// element under it, dropping, clicking, selecting and the reaction attempt.
// Every link to a pane, page, picture or controller is weak; the field deletes
// only the drag copy it made. Main thread only.
class BaseGroupLandscapeGameWidget : public Widget,
                                     public ElementImageDelegate,
                                     public DialogDelegate,
                                     public JButtonDelegate,
                                     public EventListener,
                                     public PaneControllerWidgetDelegate {
public:
    using SidePanes = std::pair<GroupLandscapeWidgetGroups*, BaseGroupLandscapeWidgetElements*>;

    static constexpr float kDragScale = 1.3f;
    static constexpr float kHoverFraction = 0.3f;
    static constexpr double kGroupSeconds = 0.2;
    static constexpr double kSpotlightSeconds = 0.7;

    BaseGroupLandscapeGameWidget();
    ~BaseGroupLandscapeGameWidget() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void resetTouches() override;
    void describe(std::string& out) const override;

    // The interfaces' entries.
    void elementTouchDown(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchUp(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchCancelled(BaseElementImage*) override {}
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void buttonClicked(JButton* button) override;
    bool onEvent(const Event& event) override;
    // Told as a side's switch starts.
    void paneWillChange(PaneControllerWidget* controller, const std::string& name) override
    {
        paneChanged(controller, name);
    }

    virtual void resetInteraction();
    virtual bool isAtTopLevel() = 0;
    virtual void openGroups(const std::string& leftGroup, const std::string& rightGroup, bool immediate) = 0;
    virtual bool stepShowGroup(int side, const std::string& group, bool immediate) = 0;
    virtual void openGroup(GroupLandscapeWidgetGroups* pane, const std::string& group, bool immediate);
    virtual void closeGroupPane(BaseGroupLandscapeWidgetElements* page, const std::string& group, bool immediate);
    virtual void showPane(int side, const std::string& pane, const std::string& transition);
    virtual void offerGhostElement(LogicElementInfo* element);
    virtual void selectElementByName(BaseGroupLandscapeWidgetElements* page, const std::string& element);
    virtual void selectElement(BaseElementImage* picture);
    virtual BaseElementImage* getSelectedElement() const { return selected_.get(); }
    // The attempt of a drop, a second click or a hint pair: target first.
    virtual void tryReaction(BaseElementImage* target, BaseElementImage* dragged);
    virtual void reactByNames(const std::string& leftElement, const std::string& rightElement);
    virtual void queueShowGroups(bool showLeft, const std::string& leftGroup, bool showRight,
                                 const std::string& rightGroup);
    virtual void openGroupAt(int side, const std::string& group);
    virtual void spotlightElementOnSide(int side, const std::string& group, const std::string& element);
    virtual void closeGroups();
    virtual void closeGroup(int side);
    virtual void queueSelectElement(const std::string& element, int side);
    virtual void postSelectElement(const std::string& element, int side) { queueSelectElement(element, side); }
    virtual void showHintPair(const std::string& firstElement, const std::string& firstGroup,
                              const std::string& secondElement, const std::string& secondGroup) = 0;
    virtual PaneControllerWidget* getPaneController(int side);
    virtual void paneChanged(PaneControllerWidget* controller, const std::string& pane);
    virtual bool isBusy();
    virtual void setupSide(int side);
    virtual std::string getSideName(int side) const;
    virtual void setupSearchButton(int side);
    virtual JButton* getSearchButton(int side);
    virtual GroupLandscapeWidgetGroups* getGroupPaneOf(BaseGroupLandscapeWidgetElements* page);
    virtual BaseGroupLandscapeWidgetElements* getElementPageOf(GroupLandscapeWidgetGroups* pane);
    virtual bool processQueue();
    virtual void showGroupOnSide(int side, const std::string& group, bool immediate);
    virtual void endDrag();
    virtual void clearSelection();
    virtual void clearHoverTarget();
    virtual void releasePaneControllers();
    virtual SidePanes findSidePanes(PaneControllerWidget* controller);
    virtual std::map<int, PaneControllerWidget*> getPaneControllers() const;
    virtual std::map<int, SidePanes> getSidePanes() const;
    virtual void queueOperation(bool showLeft, bool showRight, const std::string& leftGroup,
                                const std::string& rightGroup, bool react, const std::string& leftElement,
                                const std::string& rightElement);
    virtual BaseElementImage* createDragCopy(LogicElementInfo* element, const std::string& name) = 0;
    virtual BaseElementImage* getSelectionTarget(BaseElementImage* picture) = 0;
    virtual bool interceptReaction(BaseElementImage* target, BaseElementImage* dragged) = 0;
    virtual void handleInterceptedReaction(BaseElementImage*, BaseElementImage*) {}
    virtual void beforeReactionLookup(BaseElementImage* target, BaseElementImage* dragged) = 0;
    virtual bool acceptTarget(BaseElementImage* target, BaseElementImage* dragged) = 0;
    virtual void touchedOtherElement(BaseElementImage* selected, BaseElementImage* touched) = 0;

    // For the screen, the panes and tests.
    GroupLandscapeWidgetGroups* getGroupPane(int side) const;
    BaseGroupLandscapeWidgetElements* getElementPage(int side) const;
    const std::deque<GroupLayoutOperation>& getQueue() const { return queue_; }
    EffectorGroup& getAnimations() { return animations_; }
    BaseElementImage* getDragCopy() const { return dragCopy_.get(); }
    BaseElementImage* getDragSource() const { return dragSource_.get(); }
    BaseElementImage* getHoverTarget() const { return hoverTarget_.get(); }
    Widget& getDragLayer() { return dragLayer_; }
    JButton& getInputBlocker() { return inputBlocker_; }
    int getSelectedSide() const { return selectedSide_; }
    const std::string& getLastPane() const { return lastPane_; }
    const std::string& getRememberedElement() const { return rememberedElement_; }
    const GhostOffer& getGhostOffer() const { return ghostOffer_; }

protected:
    // The failure feedback of a pair without result: the two wobbles.
    void startMissWobbles(BaseElementImage* target, BaseElementImage* dragged);
    // Which side's element page holds the widget; -1 for neither.
    int sideOfWidget(const Widget* widget) const;
    // Takes the spotlight's input blocker off the screen.
    void removeInputBlocker() { inputBlocker_.detachFromParent(); }

private:
    using SideLinks = std::pair<WeakRef<GroupLandscapeWidgetGroups>, WeakRef<BaseGroupLandscapeWidgetElements>>;

    bool pictureIsGhost(const BaseElementImage* picture) const;
    bool selectionInside(const Widget* page) const;
    void deleteDragCopy();
    BaseElementImage* searchPanelTarget(int side, Widget* copy, float& fraction);

    std::map<int, WeakRef<PaneControllerWidget>> paneControllers_;
    std::string lastPane_ = "game";
    std::map<int, SideLinks> sidePanes_;
    WeakRef<BaseElementImage> dragSource_;
    std::string rememberedElement_;
    WeakRef<BaseElementImage> dragCopy_;
    ofPoint dragOrigin_;
    ofPoint touchDownPoint_;
    Widget dragLayer_;
    JButton inputBlocker_;
    WeakRef<BaseElementImage> selected_;
    int selectedSide_ = 0;
    EffectorGroup animations_;
    WeakRef<BaseElementImage> hoverTarget_;
    std::deque<GroupLayoutOperation> queue_;
    GhostOffer ghostOffer_;
};
