#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

// The bank's no-ads offer (layout tag "ShowNoAds"): shows itself and its child
// "inappNoAds" only while the offer makes sense (not the paid edition, the
// store lists the product, not bought yet), and follows purchases.
class NoAdsInappControl : public Widget, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();
};

// Whether the no-ads offer is shown now (also the device query "isNoAdsInappVisible").
bool isNoAdsOfferVisible();
