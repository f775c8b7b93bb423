#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

// The shop's extra offer (layout tag "AdditionalControll"): shows exactly one
// of its direct children "add_pentagram_rm", "add_bonuspack_rm" and
// "add_bonuspack", the one named by "social_net_additional_commodity"; the
// light offer gives way to the bonus-pack offer once the light product was
// bought or the light rules no longer apply. Main thread only.
class AdditionalControll : public Widget, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void updateControls(bool afterLightPurchase);
};
