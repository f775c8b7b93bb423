#pragma once

#include "core/WeakRef.h"
#include "ui/Dialog.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogLayoutDelegate.h"

#include <cstdint>

// One queued dialog: what to show, who attaches it, who hears about it, and
// the caller's tag. Every link is weak; `hasDialog` remembers whether a dialog
// was named at all, so that one destroyed later is told apart from none.
struct DialogRequest {
    DialogRequest(Dialog* dialog, DialogLayoutDelegate* layoutDelegate, DialogDelegate* dialogDelegate, uint64_t tag)
        : dialog(dialog), hasDialog(dialog != nullptr), dialogDelegate(dialogDelegate),
          layoutDelegate(layoutDelegate), tag(tag)
    {
    }

    // The dialog while it lives; null for none or a destroyed one.
    Dialog* getDialog() const { return dialog.get(); }
    // A dialog was named and has been destroyed since.
    bool isDialogGone() const { return hasDialog && dialog.get() == nullptr; }

    WeakRef<Dialog> dialog;
    bool hasDialog;
    WeakRef<DialogDelegate> dialogDelegate;
    WeakRef<DialogLayoutDelegate> layoutDelegate;
    uint64_t tag;
    // The dialog has had its willDisappear while being taken down.
    bool disappearing = false;
};
