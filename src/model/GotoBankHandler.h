#pragma once

#include "ui/DialogDelegate.h"

// Answers the "not enough mana" box of a ghost element: its left button opens
// the mana shop. Made per box on the heap; it deletes itself once its box has
// closed, whatever the answer.
class GotoBankHandler : public DialogDelegate {
public:
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
};
