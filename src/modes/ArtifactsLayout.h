#pragma once

#include "animation/EffectorGroup.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "model/Game.h"
#include "modes/IArtifactsLayout.h"
#include "screens/ElementImageDelegate.h"
#include "ui/DialogDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ArtHintControl;
class ArtifactSubmit;
class BaseElementImage;
class ElementImage;
class HintItem;
class LogicElementInfo;

// The names of the discovered elements the artifacts screen's list shows. Kept
// by name: the records live in the discovered-element registry, which a cloud
// save replaces, so the list looks them up at each rebuild.
using ArtifactElementNames = std::set<std::string>;
ArtifactElementNames& artifactElementFilter();
// The records of the filter's names that the registry knows now.
Game::ElementMap artifactFilteredElements();
// The artifact the screen shows: the last id of the message list "artifactID".
std::string& currentArtifactId();

// The screen where the player assembles an artifact: elements go from the
// alphabetical list "search" into the `ElementSlot`s of "slots" and between
// slots; "submit" compares the slots with the artifact's elements in any
// order (a miss costs an attempt of "right", an `ArtifactSubmit`), "reset_all"
// empties them, three hint controls help. The landscape and portrait
// variants differ in how the list fills the slots. An `ArtCompleteWidget`
// child celebrates a match. Artifacts are looked up by id at each use. Main
// thread only.
class ArtifactsLayout : public Layout,
                        public ElementImageDelegate,
                        public EventListener,
                        public IArtifactsLayout,
                        public DialogDelegate {
public:
    ArtifactsLayout();
    ~ArtifactsLayout() override;

    // Adds an `ArtCompleteWidget` when the file has none.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // " artifact=ID drag=0|1 filter=N".
    void describe(std::string& out) const override;

    // "slot_clear", "submit", "dlg_hide complete", "hint GOOD",
    // "change_pane [PANE [ARG]]", "back [X [ARG]]", "share NETWORK".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogWillShow(Dialog* /*dialog*/, uint64_t /*tag*/) override {}
    void dialogDidClose(Dialog* /*dialog*/, uint64_t /*tag*/) override {}

    Artifact* getArtifact() override;
    std::vector<ElementSlot*>& getSlots() override { return slots_; }
    AlphabetWidget* getElementList() override;
    Widget* getLayout() override { return this; }

    void elementTouchCancelled(BaseElementImage* /*picture*/) override {}

    void clearSlots();
    // Empties the slots and puts the named discovered elements into them in
    // order, as taps on the list do; false (slots left empty) when a name is
    // not discovered or the names outnumber the slots.
    bool placeElements(const std::vector<std::string>& names);
    // Judges the filled slots against the artifact: a match opens it (saved,
    // celebrated), a miss costs an attempt. Traced as "artifact submit ID
    // NAMES opened|miss|refused".
    void submit();
    // The attempts the counter "right" has left (100 without one).
    int32_t getAttemptsLeft() const;
    void useHint(const std::string& good);
    // The buy box of a hint item (tag 1 buy, 2 to the bank, 3 no mana).
    void showBuyHintBox(HintItem* item);
    void changePane(const std::vector<std::string>& params);
    void goBack(const std::vector<std::string>& params);
    void updateSubmitButton();
    void updateResetButton();
    // The slot whose frame is nearest the drag copy's centre within reach.
    ElementSlot* findDropSlot();
    ElementSlot* firstEmptySlot();
    ElementImage* getDragCopy() const { return dragCopy_; }
    const std::string& getArtifactId() const { return artifactId_; }
    const std::vector<ArtHintControl*>& getHintControls() const { return hints_; }

protected:
    // Handling shared by both variants; each returns false.
    bool onCommonEvent(const Event& event);
    // A drag copy of the slot's element, as each variant builds it.
    virtual ElementImage* makeSlotDragCopy(BaseElementImage* image) = 0;
    // Takes over the drag copy (hidden, in "drag"); the old one is deleted.
    void startDrag(ElementImage* copy);
    void moveDragCopy(const ofPoint& point);
    void dropIntoSlot(ElementSlot* slot);
    void discardDragCopy();
    void releaseDragSource();
    // Drops a new copy of the picture's element into the slot.
    void fillSlotFrom(ElementSlot* slot, BaseElementImage* picture);
    void showDragSource();
    BaseElementImage* getDragSource() const;
    void setDragSource(BaseElementImage* source);

private:
    void collectSlots();
    void loadArtifact();
    void createHintControls();
    void deleteHintControls();
    void setupElementList();
    void clearIcon();
    Widget* findChildOf(const WeakRef<Widget>& parent, const char* name);

    WeakRef<Widget> dragContainer_;
    std::vector<ElementSlot*> slots_;
    WeakRef<Widget> dragSource_;
    ElementImage* dragCopy_ = nullptr;
    WeakRef<Widget> submitButton_;
    WeakRef<Widget> resetButton_;
    std::string artifactId_;
    WeakRef<Widget> elementList_;
    std::vector<ArtHintControl*> hints_;
    WeakRef<Widget> attempts_;
    EffectorGroup effects_;
};
