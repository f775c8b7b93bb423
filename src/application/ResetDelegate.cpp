/*
 * Acts on the closed box's answer; resets come before the play command, which runs even without a
 * game flow.
 */
#include "application/ResetDelegate.h"

#include "application/Application.h"
#include "model/GameFlow.h"
#include "ui/JMessageBox.h"

void ResetDelegate::dialogDidClose(Dialog* dialog, uint64_t)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    Application* application = Application::instance();
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && application != nullptr) {
        if (GameFlow* flow = application->getGameFlow()) {
            for (const std::string& package : params_)
                flow->resetGame(package);
        }
        application->handleCommand("play_episode", params_);
    }
    // Must stay last, as params_ dies here; the object therefore has to come from new.
    delete this;
}
