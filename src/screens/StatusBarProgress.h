#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>

class Label;

// "StatusBarProgress": the current package's progress in whole percent, put
// into the localised format "alias" (one "%s") on the child Label "value".
class StatusBarProgress : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> valueLabel_;
    std::string alias_;
};
