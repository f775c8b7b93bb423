#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

// Shows the child "inappStarterKit" while the starter kit is on offer and the
// other children otherwise; decides again on appearing and on every store
// purchase ("event_inapp_buy").
class StarterKitControl : public Widget, public EventListener {
public:
    static inline const std::string kKitChild = "inappStarterKit";

    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void refresh();
};

// Records that the starter kit was bought ("social_net_starter_kit_bought"
// and "inapp_made"); always true.
bool markStarterKitBought();
