#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "screens/HintDialogDelegate.h"
#include "ui/Dialog.h"

#include <string>

// The hint menu (layout tag "HintDialog", widget name "hint_dialog"): the
// three hint levels as its direct children "1" to "3" (`StaticHintItem`s). It
// hands the items the screen that carries hints out, relays the ad service's
// answers to them while shown, and closes on a touch outside itself; every
// touch that reaches it is taken. Main thread only.
class HintDialog : public Dialog, public EventListener {
public:
    static constexpr const char* kDefaultLayoutFile = "hint/hint.xml";
    static constexpr const char* kEventOpen = "event_open_hint_dialog";
    static constexpr const char* kEventKill = "event_kill_hint_dialog";

    HintDialog();
    // The layout file; empty for the default one.
    explicit HintDialog(const std::string& layoutFile);
    ~HintDialog() override;

    void willAppear() override;
    // The standard disappearance ("e_dialog_hide" among it), then off every event list.
    void didDisappear() override;
    bool touchDown(const ofPoint& point) override;
    bool onEvent(const Event& event) override;

    // The items' delegate, and that of the ad hints.
    void setDelegate(HintDialogDelegate* delegate);
    HintDialogDelegate* getDelegate() const { return delegate_.get(); }

private:
    WeakRef<HintDialogDelegate> delegate_;
};
