#pragma once

#include "core/EventListener.h"
#include "types/ofPoint.h"
#include "ui/Widget.h"

#include <string>

// Flows the children of another widget (its container, found by name under
// this widget's parent) in rows like text, wrapping at the container's width
// with fixed gaps, after switching each child between its "is_action" and
// "default" look by whether the in-app product it stands for (its name is the
// product key) has a promotion bonus. Lays out at every appearance and after
// every "event_inapp_buy", also while hidden.
class WidgetArrange : public Widget, public EventListener {
public:
    WidgetArrange();
    ~WidgetArrange() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    bool onEvent(const Event& event) override;

    void arrange();
    void setContainerName(const std::string& name) { containerName_ = name; }
    void setSpring(const ofPoint& spring) { spring_ = spring; }

private:
    void updateOfferStates(Widget& container);

    std::string containerName_;
    ofPoint spring_{0.0f, 0.0f, 0.0f};
};
