#pragma once

#include "core/Trackable.h"

#include <cstdint>

class Dialog;

// Hears that a queued dialog was shown and that it closed. The tag is the
// caller's value from the request. Held through a weak link: a delegate that
// is destroyed while its request waits is simply not told.
class DialogDelegate : public virtual Trackable {
public:
    ~DialogDelegate() override = default;
    virtual void dialogWillShow(Dialog* dialog, uint64_t tag)
    {
        (void)dialog;
        (void)tag;
    }
    // The dialog is null when it was destroyed before it could be taken down.
    virtual void dialogDidClose(Dialog* dialog, uint64_t tag) = 0;
};
