#include "modes/UndoLayout.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/PaneControllerWidget.h"

namespace undo_layout_detail {

const char* const kReactionElements = "REACTION_ELEMENTS";
const char* const kReactionResult = "REACTION_RESULT";

} // namespace undo_layout_detail

UndoLayout::UndoLayout() = default;

UndoLayout::~UndoLayout() = default;

void UndoLayout::willAppear()
{
    Layout::willAppear();
    message_.clear();
    ScreenServices* services = ScreenServices::instance();
    if (MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr)
        message_ = queue->popMessage(undo_layout_detail::kReactionElements);
    if (!message_.empty()) {
        Json document(message_);
        GameFlow* flow = services != nullptr ? services->getGameFlow() : nullptr;
        Game* game = flow != nullptr ? flow->getGame(document.get("game").asString()) : nullptr;
        auto* bar = findChildAs<PaneControllerWidget>("status_bar", true);
        if (game != nullptr && bar != nullptr)
            bar->showPane(game->getGameType(), std::string());
    }
    stage_ = 1;
    left_ = kStage1Ms;
    sent_ = false;
}

void UndoLayout::didDisappear()
{
    stage_ = 0;
    Layout::didDisappear();
}

void UndoLayout::update(JTime elapsed)
{
    Layout::update(elapsed);
    if (stage_ == 0 || sent_)
        return;
    left_ -= elapsed.milliseconds();
    if (left_ > 0.0)
        return;
    sent_ = true;
    CommandDispatcher::instance().dispatch(Command(stage_ == 1 ? "stage_2" : "end", {}, kHandlerName));
}

void UndoLayout::showResults()
{
    stage_ = 2;
    left_ = kStage2Ms;
    sent_ = false;
}

bool UndoLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "stage_2") {
        showResults();
        return true;
    }
    if (cmd == "end") {
        ScreenServices* services = ScreenServices::instance();
        if (MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr)
            queue->addMessage(undo_layout_detail::kReactionResult, message_);
        if (services != nullptr)
            services->changeLayout("ReactionResult", std::string());
        return true;
    }
    return Layout::handleCommand(cmd, params);
}

void UndoLayout::dumpState(std::string& out) const
{
    out += "undo stage=" + std::to_string(stage_) + " images=0\n";
}
