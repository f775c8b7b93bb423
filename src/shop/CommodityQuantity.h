#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>

class Commodity;
class Label;

// Shows a good's current amount in its descendant label "value" (layout tag
// "CommodityQuantity", XML "commodity") and keeps it current on every
// "commodity_cgf_changed" while shown. Main thread only.
class CommodityQuantity : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void refresh();

private:
    Commodity* commodity_ = nullptr;
    Label* valueLabel_ = nullptr;
};
