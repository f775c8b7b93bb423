#pragma once

#include "core/WeakRef.h"
#include "modes/ArtifactsLayout.h"

class HintDialog;

// The phone artifacts screen (layout class "ArtifactsPortraitLayout"): a
// slot's "click" opens the alphabet ("show_alphabet") and a tap on a list
// element fills that slot and closes it ("hide_alphabet"); "back" closes the
// alphabet before it leaves. "toggle_hint_dlg" opens and closes the hint
// panel of "artifacts/artifacts_hint.xml" next to "hints"; a touch outside
// the open panel only closes it.
class ArtifactsPortraitLayout : public ArtifactsLayout {
public:
    static inline const std::string kHintPanelFile = "artifacts/artifacts_hint.xml";
    static constexpr int kHintPanelZ = 1000;

    ArtifactsPortraitLayout();
    ~ArtifactsPortraitLayout() override;

    void willAppear() override;
    bool touchDown(const ofPoint& point) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;
    void elementTouchDown(BaseElementImage* /*picture*/, const ofPoint& /*point*/) override {}
    void elementTouchMoved(BaseElementImage* /*picture*/, const ofPoint& /*point*/) override {}
    void elementTouchUp(BaseElementImage* picture, const ofPoint& point) override;

    void showAlphabet();
    void hideAlphabet();
    void leaveScreen();
    void toggleHintPanel();
    bool isAlphabetShown() const { return alphabetShown_; }
    bool isHintPanelShown() const;
    HintDialog* getHintPanel() const { return hintPanel_; }
    ElementSlot* getTargetSlot() const;

protected:
    ElementImage* makeSlotDragCopy(BaseElementImage* image) override;

private:
    void sendBarPane(const char* pane);

    WeakRef<Widget> targetSlot_;
    bool alphabetShown_ = false;
    HintDialog* hintPanel_ = nullptr;
};
