#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

class Label;

// "StatusBarQuestEndMsg": the status text a package script set ("game_status"
// of the current game) on "text", or the widget "progress" while there is none.
class StatusBarQuestEndMsg : public Widget, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> textLabel_;
    WeakRef<Widget> progressWidget_;
};
