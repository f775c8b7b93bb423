#pragma once

#include "ui/DialogDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dialog;
class DialogManager;
struct ScriptCommand;

// The script line "dialog FILE [TAG]": a Dialog that loads the layout file
// FILE (named as layout files are) is queued on the application's dialog
// queue, with the application attaching it and this object as its dialog
// delegate; TAG defaults to 0. Each dialog is deleted in the frame after its
// dialogDidClose, never inside it; those still open at quit are deleted then.
// The script line "dismiss" takes down at once whatever stands over the
// screen: the host's views (web panel, game network view, alert) and every
// dialog, shown or queued, each dialog's delegate told.
class ScriptDialogs : public DialogDelegate {
public:
    static ScriptDialogs& instance();
    // Registers "dialog" and "dismiss" with the script player.
    static void install();

    // The script command; false with a message without an application.
    bool run(const ScriptCommand& command, std::string& error);
    // "dismiss"; false with a message without an application.
    static bool dismiss(std::string& error);
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    // Deletes the dialogs that are left (the program is ending).
    void releaseAll();
    size_t getDialogCount() const { return dialogs_.size(); }

    // The dump line of a dialog queue:
    // "dialogs state=N current=NAME queued=N", "-" for no or an unnamed dialog.
    static std::string dumpLine(const DialogManager& manager);

private:
    ScriptDialogs() = default;
    void release(Dialog* dialog);

    std::vector<std::unique_ptr<Dialog>> dialogs_;
};
