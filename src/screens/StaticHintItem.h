#pragma once

#include "core/WeakRef.h"
#include "screens/HintDialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class JButton;
class Label;
class ProgressBarWidget;

// One hint level of the hint menu (layout tag "StaticHintItem"; its widget
// name is the level, "1" to "3"): how many hints of the level are owned, the
// recharge timer and bar while a free one is on its way, a button to use one,
// ways to the shop and, when none is left, the offer to earn one by an ad.
// What it shows is recomputed every frame; the ad offer is decided only when
// it appears. Main thread only.
class StaticHintItem : public Widget, public JButtonDelegate {
public:
    static constexpr const char* kScrollList = "q_scroll_to_element";
    static constexpr const char* kEventAdClicked = "event_ad_hint_clicked";

    StaticHintItem();
    ~StaticHintItem() override;

    void willAppear() override;
    void update(JTime elapsed) override;
    void describe(std::string& out) const override;

    // Brings the children up to date with the level's goods.
    virtual void refresh();
    void buttonClicked(JButton* button) override;
    // Whether the ad offer is to be shown; asks the ad service when the rules allow one.
    bool isAdOfferAvailable();

    void setDelegate(HintDialogDelegate* delegate) { delegate_.reset(delegate); }
    HintDialogDelegate* getDelegate() const { return delegate_.get(); }
    void setAdOffer(bool offer) { adOffer_ = offer; }
    bool hasAdOffer() const { return adOffer_; }
    // Whether the ad panel replaced the use buttons at the last appearance.
    bool isAdPanelShown() const { return adShown_; }
    // The goods name of the level ("hint" and the item's name).
    std::string goodsName() const { return "hint" + getName(); }

private:
    enum class Shown { Unknown, Timer, Plain };

    void findParts();
    void showTimer(int64_t remaining, int64_t interval);
    void showPlain(bool owned);

    WeakRef<HintDialogDelegate> delegate_;
    bool adOffer_ = false;
    bool adShown_ = false;
    // The parts, found when the item appears.
    WeakRef<JButton> useEnable_;
    WeakRef<JButton> useDisable_;
    WeakRef<Widget> disableText_;
    WeakRef<JButton> buy_;
    WeakRef<Widget> adPanel_;
    WeakRef<Widget> iconOn_;
    WeakRef<Widget> iconOff_;
    WeakRef<Label> remain_;
    WeakRef<Label> time_;
    WeakRef<ProgressBarWidget> bar_;
    std::string goodsName_;
    // What the labels show, so that they are set only when it changes.
    int64_t shownCount_ = -1;
    int64_t shownRemaining_ = -1;
    Shown shown_ = Shown::Unknown;
};
