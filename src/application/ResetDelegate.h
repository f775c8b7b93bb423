#pragma once

#include "ui/DialogDelegate.h"

#include <string>
#include <vector>

// The answer of the "reset package?" box of the word "reset_episode": on the
// left button ("yes") every named package is reset, then "play_episode" runs
// with the whole list. It deletes itself once its box has closed.
class ResetDelegate : public DialogDelegate {
public:
    explicit ResetDelegate(std::vector<std::string> params) : params_(std::move(params)) {}

    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    const std::vector<std::string>& getParams() const { return params_; }

private:
    std::vector<std::string> params_;
};
