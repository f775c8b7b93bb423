#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>

class JImage;
class Label;

// "StatusBarGoal": the target element of a puzzle package (the episode's
// "targetElement"): its picture on "icon", "icon_height" high, and the
// localised "msg_alias" (one "%s") with the element's name on "text".
class StatusBarGoal : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> textLabel_;
    WeakRef<JImage> icon_;
    std::string messageKey_ = "PUZ_TARGET_MSG";
    float iconHeight_ = 50.0f;
};
