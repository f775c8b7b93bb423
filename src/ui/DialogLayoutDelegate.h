#pragma once

#include "core/Trackable.h"

#include <cstdint>

class Dialog;

// Attaches a dialog where it is to be seen and detaches it again, without
// deleting it. Held through a weak link.
class DialogLayoutDelegate : public virtual Trackable {
public:
    ~DialogLayoutDelegate() override = default;
    virtual void showDialog(Dialog* dialog, uint64_t tag) = 0;
    virtual void hideDialog(Dialog* dialog, uint64_t tag) = 0;
};
