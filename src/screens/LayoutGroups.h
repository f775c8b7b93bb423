#pragma once

#include "core/EventListener.h"
#include "core/JTime.h"
#include "model/LogicReactionInfo.h"
#include "screens/ElementPane.h"
#include "screens/GhostOffer.h"
#include "screens/GroupImage.h"
#include "screens/HintDialogDelegate.h"
#include "screens/LogBadge.h"
#include "ui/DialogDelegate.h"
#include "ui/Label.h"
#include "ui/Layout.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Game;
class HintDialog;

// The screen on which a package is played in portrait orientation ("Groups").
// The opened groups stand as icons; a tap opens a group as an element pane,
// a second one beside it; dropping an element of one pane on another (or
// tapping two) asks the game model for a reaction. Five modes (hidden, grid,
// first open, second open, both open) and 0.2-second linear transitions
// between them. Icons and panes are records drawn by the screen's
// `GroupsDrawer` child. Main thread only.
class LayoutGroups : public Layout, public EventListener, public HintDialogDelegate, public DialogDelegate {
public:
    enum Mode { Hidden = 0, Grid = 1, FirstOpen = 2, SecondOpen = 3, BothOpen = 4 };
    using IconMap = std::map<std::string, std::unique_ptr<GroupImage>>;

    // Icons and panes of one arrangement.
    struct State {
        IconMap icons;
        ElementPane first;
        ElementPane second;
    };

    struct Selection {
        ElementPane* pane = nullptr;
        std::string name;
        int index = -1;
    };

    static constexpr double kTransitionSeconds = 0.2;
    static constexpr double kShakeSeconds = 0.5;

    LayoutGroups();
    ~LayoutGroups() override;

    // The layout, then the screen's sale notification (unless the layout names
    // one) and the present helper.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void touchCancelled(const ofPoint& point) override;
    void unloadResources() override;
    void onBack() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;
    // Writes the screen's state for the program's "dump".
    void dumpState(std::string& out) const override;

    // Hints and ghost elements.
    // Shows the hint menu above the screen's "hints" control, or takes it off.
    virtual void toggleHintDialog();
    // A level chosen in the hint menu: to the shop when none is owned,
    // otherwise the hint, charged when it was given.
    void onHintChosen(int level) override;
    // Carries out a hint of the level; true when it was given (to be charged).
    virtual bool useHint(int level);
    // Offers a ghost element of the current game for mana.
    virtual void offerGhostElement(const std::string& name);
    // The ghost offer's box closed.
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    HintDialog* getHintDialog() const { return hintDialog_.get(); }
    bool isHintDialogShown() const;
    const GhostOffer& getGhostOffer() const { return ghostOffer_; }

    virtual void openGroup(const std::string& group, bool leftHalf);
    // The opened available groups of the current game; false without one.
    virtual bool collectGroups(std::vector<std::string>& out) const;
    virtual int countGroups() const;

    virtual void enterScreen();
    virtual void openFirstFromGrid(const std::string& group);
    virtual void openSecondFromGrid(const std::string& group);
    virtual void openSecondBeside(const std::string& group);
    virtual void openFirstBeside(const std::string& group);
    virtual void closeSecondOfTwo();
    virtual void closeFirstOfTwo();
    virtual void closeFirst();
    virtual void closeSecond();
    virtual void closeBoth();
    virtual void leaveScreen();

    // "e_show_scene" and "e_ui_show" after a planet transition, else "e_ui_init",
    // sent by the screen.
    static void sendSceneStartEvents(Layout& screen);

    // The panes, icons and dragged picture; called by the drawer.
    void drawGroups();
    void tryReaction(ElementPane* firstPane, int firstIndex, ElementPane* secondPane, int secondIndex);
    // "initialize": makes the game flow's hint reaction, or tells the player
    // that no hint is possible.
    void makeHintReaction();
    void toggleSelection(ElementPane* pane, int index);
    void advancePendingGroups();

    ElementPane& getFirstPane() { return live_.first; }
    ElementPane& getSecondPane() { return live_.second; }
    GroupImage* findGroupWidget(const std::string& group) const;
    bool isElementSelected(const std::string& name) const;
    int getMode() const { return mode_; }
    bool isTransitionRunning() const { return transitionEnd_ > 0.0; }
    const State& getLiveState() const { return live_; }
    const Selection& getSelection() const { return selection_; }
    const ofRectangle& getFieldRect() const { return fieldRect_; }
    const std::string& getBadgeImage() const { return logBadge_.getPicture(); }
    size_t getShakeCount() const { return shakes_.size(); }
    void setPendingGroups(const std::string& first, const std::string& second)
    {
        pendingFirstGroup_ = first;
        pendingSecondGroup_ = second;
    }
    // A rectangle in the coordinates the player touches (through the drawer).
    ofRectangle toScreen(const ofRectangle& frame) const;

protected:
    // The reaction a hint shows (the game model's choice).
    virtual LogicReactionInfo hintReaction();
    // The screen's own feedback of a pair without result: both pictures shake.
    virtual void reactionFailed(ElementPane* firstPane, int firstIndex, ElementPane* secondPane, int secondIndex);

private:
    struct Shake {
        float offset = 0.0f;
        float phase = 0.0f;
    };

    void resetState();
    void attachGroupsDrawer();
    void takeGroupsInitial();
    void takeSelectElementMessage();
    void sendSceneStartEvents();
    void updatePauseBack();

    // Arrangements.
    std::vector<std::string> groupNames() const;
    void layoutGroupGrid(State& state);
    void layoutGroupColumns(IconMap& icons, bool leftSide);
    void layoutGroupsOffscreen(State& state);
    void buildPane(ElementPane& pane, bool left, float alpha, float scale);
    void buildHiddenPane(ElementPane& pane, bool left);
    void firstPaneState(State& state, const std::string& group);
    void secondPaneState(State& state, const std::string& group);
    void bothPanesState(State& state, bool keepFirst);
    std::unique_ptr<GroupImage> makeIcon(const std::string& group) const;
    static std::unique_ptr<GroupImage> copyIcon(const GroupImage& source);
    static void copyState(State& to, const State& from);
    static void clearState(State& state);

    // Transitions.
    void beginTransition(int toMode);
    void interpolate();
    void finishTransition();
    static void interpolateWidget(Widget& widget, const Widget& from, const Widget& to, float t);
    void clearSelectionIn(const ElementPane* pane);
    void clearSelection();
    void closeFirstPaneTapped();
    void closeSecondPaneTapped();

    // Touches.
    std::string iconAt(const ofPoint& point) const;
    bool startDrag(ElementPane* pane, int index, const ofPoint& point);
    void updateHover();
    void handleDrop();
    void updateShakes(JTime elapsed);
    void drawPane(ElementPane& pane);
    bool isReady(const std::string& element) const;
    Game* currentGame() const;

    ofRectangle fieldRect_;
    double transitionStart_ = 0.0;
    double transitionEnd_ = 0.0;
    double clock_ = 0.0;
    int mode_ = Hidden;
    int fromMode_ = Hidden;
    int toMode_ = Hidden;
    State live_;
    State from_;
    State to_;
    std::string touchedGroup_;
    ElementPane* dragPane_ = nullptr;
    int dragIndex_ = -1;
    std::unique_ptr<ElementImage> dragCopy_;
    ofPoint dragOffset_;
    ElementPane* hoverPane_ = nullptr;
    int hoverIndex_ = -1;
    Selection selection_;
    std::map<const ElementImage*, Shake> shakes_;
    double shakeClock_ = 0.0;
    std::vector<std::pair<std::string, ofRectangle>> initialGroupRects_;
    Label captionLabel_;
    std::string pendingFirstGroup_;
    std::string pendingSecondGroup_;
    std::string pendingReactionFirst_;
    std::string pendingReactionSecond_;
    std::string pendingSelection_;
    int lastOpenedPane_ = 0;
    std::string backgroundImage_;
    LogBadge logBadge_;
    bool enterPending_ = false;

    // Hints and ghost elements.
    void hideHintDialog();
    bool isInsideHintDialog(const ofPoint& point) const;
    std::unique_ptr<HintDialog> hintDialog_;
    GhostOffer ghostOffer_;
};
