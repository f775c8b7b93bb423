#pragma once

#include "core/WeakRef.h"
#include "screens/LayoutCustomChangeWidget.h"
#include "ui/JButtonDelegate.h"

#include <string>
#include <vector>

class Artifact;
class JButton;

// The artifacts menu (screen class "ArtifactsMenu"): every button under its
// child "artifacts" is a slot showing one artifact in menu order (SortIndex)
// as locked ("lock"), available (its closed picture in "artifact") or opened
// (its opened picture and its "name"). A tap leads to the artifacts screen
// for an available artifact, to the description for an opened one (beside
// the list, inside "left" or "right", in landscape; a screen of its own in
// portrait) and to a message for a locked one. The promotion artifact's slot
// shows a promotion widget when the operator has one ready. Landscape slots
// lie in the side groups "group_left" and "group_right"; portrait slots in
// the content of the scroll view "artifacts". Main thread.
class ArtifactsMenu : public LayoutCustomChangeWidget, public JButtonDelegate {
public:
    static inline const std::string kPromoLayout = "/artifacts/artifacts_promo_2_0_widget.xml";
    static constexpr int kPromoZ = 10000;

    ArtifactsMenu();
    // Deletes the promotion widgets it hung on its slots.
    ~ArtifactsMenu() override;

    // Fills the slots, marks every artifact seen, sends
    // "event_artifact_list_open", then reopens a pending description or
    // follows a just completed artifact.
    void willAppear() override;
    // A slot tap.
    void buttonClicked(JButton* button) override;
    // After " sub=NAME": " slots=ID,..." with "-" for a hidden slot.
    void describe(std::string& out) const override;

    size_t getSlotCount() const { return slots_.size(); }
    JButton* getSlot(size_t index) const;

private:
    void collectSlots();
    static void collectButtons(Widget* start, std::vector<WeakRef<JButton>>& out);
    void fillSlots();
    void fillSlot(JButton* button, Artifact& artifact);
    void hidePromoSlot(JButton* button);
    void showLockedMessage();
    void showPendingDescription();
    void showCompletedArtifact();
    static bool isLandscapeScreen();

    std::vector<WeakRef<JButton>> slots_;
};
