/*
 * Puts dialogs on the application's dialog queue for a script and owns them until they have
 * closed. The queue gets a raw pointer while dialogs_ keeps the owning one, so an entry has to
 * outlive its use by the manager. A close therefore only posts the deletion to the main thread
 * queue, and releaseAll deletes what is left at the end of the run.
 */
#include "automation/ScriptDialogs.h"

#include "application/Application.h"
#include "core/StringUtils.h"
#include "core/WeakRef.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/MainThreadQueue.h"
#include "automation/Script.h"
#include "automation/ScriptPlayer.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

#include <fmt/format.h>

#include <algorithm>

ScriptDialogs& ScriptDialogs::instance()
{
    // Lives to the end of the process; its dialogs go at quit.
    static ScriptDialogs* dialogs = new ScriptDialogs;
    return *dialogs;
}

void ScriptDialogs::install()
{
    ScriptPlayer::registerCommand("dialog", [](const ScriptCommand& command, std::string& error) {
        return instance().run(command, error);
    });
    ScriptPlayer::registerCommand("dismiss", [](const ScriptCommand&, std::string& error) { return dismiss(error); });
}

bool ScriptDialogs::dismiss(std::string& error)
{
    Application* application = Application::instance();
    if (application == nullptr) {
        error = "dismiss: there is no application";
        return false;
    }
    HostOverlay::instance().clearItems();
    application->getDialogManager()->closeAll(false);
    return true;
}

bool ScriptDialogs::run(const ScriptCommand& command, std::string& error)
{
    Application* application = Application::instance();
    if (application == nullptr || command.args.empty()) {
        error = "dialog: there is no application";
        return false;
    }
    // Without a second argument the tag stays 0; one that is empty or does not parse as a number
    // fails the line before a dialog is created.
    uint64_t tag = 0;
    if (command.args.size() > 1) {
        bool ok = false;
        tag = parseULong(command.args[1], ok);
        if (!ok || command.args[1].empty()) {
            error = "dialog: the tag is not a number";
            return false;
        }
    }
    auto dialog = std::make_unique<Dialog>();
    dialog->setXmlFile(command.args[0]);
    application->getDialogManager()->enqueue(dialog.get(), application, this, tag);
    dialogs_.push_back(std::move(dialog));
    return true;
}

void ScriptDialogs::dialogDidClose(Dialog* dialog, uint64_t)
{
    if (dialog == nullptr)
        return;
    // The manager still detaches the dialog after this call: it goes in the
    // next frame.
    WeakRef<Dialog> closed(dialog);
    // The weak reference covers a dialog already deleted by releaseAll when the posted call runs:
    // get() then gives null and nothing is released.
    MainThreadQueue::instance().post([closed] {
        if (Dialog* target = closed.get())
            instance().release(target);
    });
}

void ScriptDialogs::release(Dialog* dialog)
{
    // A dialog that is not in the list is ignored, so a repeated release does no harm.
    auto found = std::find_if(dialogs_.begin(), dialogs_.end(),
                              [dialog](const std::unique_ptr<Dialog>& entry) { return entry.get() == dialog; });
    if (found != dialogs_.end())
        dialogs_.erase(found);
}

void ScriptDialogs::releaseAll()
{
    // The list is emptied before the dialogs are destroyed, so code reached from their destructors
    // finds dialogs_ empty and not half cleared.
    std::vector<std::unique_ptr<Dialog>> dialogs;
    dialogs.swap(dialogs_);
    dialogs.clear();
}

std::string ScriptDialogs::dumpLine(const DialogManager& manager)
{
    const Dialog* current = manager.currentDialog();
    std::string name = current != nullptr ? current->getName() : std::string();
    return fmt::format("dialogs state={} current={} queued={}", manager.getState(), name.empty() ? "-" : name,
                       manager.getQueuedCount());
}
