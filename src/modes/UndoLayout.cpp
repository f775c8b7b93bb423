/*
 * Plays a two-stage animation for one reaction message and then passes the message on. willAppear
 * takes the message, sends a picture and a particle for each known "sources" entry along a spiral
 * to the centre, and queues the command "stage_2". That command reaches showResults, which
 * replaces them with the "results" pictures sliding out into a row and queues "end"; this one
 * opens the result screen. The stages are linked by these delayed commands alone, and update must
 * keep running for them to arrive. created_ holds weak references to the widgets of the current
 * stage.
 */
#include "modes/UndoLayout.h"

#include "animation/ActionColor.h"
#include "animation/ActionRepeat.h"
#include "animation/ActionScale.h"
#include "animation/ActionSendCmd.h"
#include "animation/Easing.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "animation/EffectorWidgetSplineMove.h"
#include "core/Command.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ElementWidget.h"
#include "screens/ScreenServices.h"
#include "ui/PaneControllerWidget.h"
#include "ui/ParticleWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace undo_layout_detail {

const char* const kReactionElements = "REACTION_ELEMENTS";
const char* const kReactionResult = "REACTION_RESULT";
constexpr int kImageZ = 200;
constexpr int kParticleZ = 199;
constexpr double kPi = 3.14159265358979323846;

// One arc of a sine: 0 at both ends, 1 in the middle.
float easeSinArc(float t)
{
    return static_cast<float>(std::sin(kPi * t));
}

// An entry of "sources" or "results": the element's name, or an object
// holding it under "name".
std::string entryName(const JsonNode& entry)
{
    return entry.isObject() ? entry.get("name").asString() : entry.asString();
}

// The command is addressed to the layout's own handler name, so that the delay comes back through
// handleCommand.
ActionSendCmd* sendAfter(const char* word, double milliseconds)
{
    auto* send = new ActionSendCmd();
    send->setCommand(Command(word, {}, Layout::kHandlerName));
    send->setDelay(JTime::fromMilliseconds(milliseconds));
    return send;
}

ActionScale* scale(Widget* target, float from, float to, double delayMs, double durationMs)
{
    auto* action = new ActionScale();
    action->setTarget(target);
    action->setFrom(from);
    action->setTo(to);
    action->setDelay(JTime::fromMilliseconds(delayMs));
    action->setDuration(JTime::fromMilliseconds(durationMs));
    return action;
}

} // namespace undo_layout_detail

UndoLayout::UndoLayout() = default;

UndoLayout::~UndoLayout()
{
    // The effectors target the created widgets, so they are cleared before those widgets go;
    // willAppear keeps the same order.
    effectors_.clear();
    dropCreated();
}

Game* UndoLayout::messageGame(const std::string& text) const
{
    if (text.empty())
        return nullptr;
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getGame(Json(text).get("game").asString()) : nullptr;
}

void UndoLayout::willAppear()
{
    Layout::willAppear();
    effectors_.clear();
    dropCreated();
    message_.clear();
    ScreenServices* services = ScreenServices::instance();
    // Popping takes the message off the queue; the copy in message_ serves both stages and is
    // handed on at the end.
    if (MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr)
        message_ = queue->popMessage(undo_layout_detail::kReactionElements);
    Game* game = messageGame(message_);
    auto* bar = findChildAs<PaneControllerWidget>("status_bar", true);
    if (game != nullptr && bar != nullptr)
        bar->showPane(game->getGameType(), std::string());

    Widget* field = findChild("field", true);
    if (field == nullptr)
        field = this;
    field_.reset(field);
    const ofRectangle bounds = field->getBounds();
    centre_ = ofPoint(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    // One random turn is shared by the whole set, so the pictures keep their even spacing.
    const int offset = std::rand() % 360;
    stage_ = 1;

    if (game != nullptr) {
        Json document(message_);
        JsonNode sources = document.get("sources");
        const int count = sources.isNull() ? 0 : sources.childCount();
        const std::string particleFile = getString("particleSystemName");
        for (int i = 0; i < count; ++i) {
            const std::string name = undo_layout_detail::entryName(sources.at(i));
            // A skipped name still counts in count and i, so its place on the circle stays empty
            // and the others do not close up.
            if (game->findElement(name) == nullptr)
                continue;
            Widget* image = createElementImage(field, i, name);
            created_.emplace_back(image);
            auto* particle = new ParticleWidget("par_" + std::to_string(i));
            particle->setOwnedByParent(true);
            particle->setFile(particleFile);
            particle->setLocalPos(false);
            particle->willAppear();
            field->addChild(particle, undo_layout_detail::kParticleZ, true);
            created_.emplace_back(particle);

            const ofRectangle frame = image->getFrame();
            image->setPosition(-frame.width / 2.0f, -frame.height / 2.0f);
            // A picture is placed by its upper left corner, so its path ends half its size before
            // the centre: a 60 by 60 picture around (200, 300) ends at (170, 270). The particle's
            // path uses the centre itself.
            const ofPoint imageCentre(centre_.x - frame.width / 2.0f, centre_.y - frame.height / 2.0f);
            // Three entries and an offset of 30 start at 30, 150 and 270 degrees.
            const float start = static_cast<float>(i) * (360.0f / static_cast<float>(count)) + static_cast<float>(offset);
            addSpiral(image, imageCentre, start);
            addSpiral(particle, centre_, start);
            image->setVisible(false);
            particle->setVisible(false);
        }
    }
    // Queued outside the condition above, so the screen moves on even when there is no game or no
    // picture to show.
    effectors_.add(undo_layout_detail::sendAfter("stage_2", kStage1Ms), true);
    animateReactionWidget();
}

void UndoLayout::addSpiral(Widget* target, const ofPoint& centre, float startDegrees)
{
    auto* show = new EffectorWidgetSetVisible(true);
    show->setTarget(target);
    effectors_.add(show, true);

    auto* fade = new ActionColor();
    fade->setTarget(target);
    fade->setFrom(0x00FFFFFFu);
    fade->setTo(0xFFFFFFFFu);
    fade->setDuration(JTime::fromSeconds(0.5));
    effectors_.add(fade, true);

    auto* path = new EffectorWidgetSplineMove();
    path->setTarget(target);
    path->setDuration(JTime::fromMilliseconds(kStage1Ms));
    std::vector<ofPoint>& points = path->points();
    points.reserve(kSpiralPoints + 1);
    for (int k = 1; k <= kSpiralPoints; ++k) {
        // The radius shrinks evenly from 248 at k = 1 through 128 at k = 16 to 0 at k = 32, while
        // the angle grows by 380 / 32 = 11.875 degrees a point. With the centre appended after the
        // loop, the path has 33 points and ends on the centre twice.
        const float radius = kSpiralRadius * (1.0f - static_cast<float>(k) / kSpiralPoints);
        const double angle =
            (startDegrees + (kSpiralTurn / kSpiralPoints) * static_cast<float>(k - 1)) * undo_layout_detail::kPi / 180.0;
        points.emplace_back(centre.x + radius * static_cast<float>(std::cos(angle)),
                            centre.y + radius * static_cast<float>(std::sin(angle)));
    }
    points.push_back(centre);
    effectors_.addNamed("path_" + target->getName(), path, true);
}

void UndoLayout::animateReactionWidget()
{
    Widget* reaction = findChild("reaction", true);
    if (reaction == nullptr)
        return;
    for (Widget* child : reaction->getChildren()) {
        if (child == nullptr)
            continue;
        effectors_.add(undo_layout_detail::scale(child, 0.8f, 1.25f, 0.0, kReactionMs), true);
        // Starts from 1.25, where the growth ends, so there is no jump: the sine arc takes the
        // scale to 1.15 halfway and back to 1.25. The delay on the repeat holds it until the
        // growth is over.
        ActionScale* pulse = undo_layout_detail::scale(child, 1.25f, 1.15f, 0.0, 2.0 * kStage2Ms);
        pulse->setModifier(&undo_layout_detail::easeSinArc);
        auto* repeat = new ActionRepeat();
        repeat->setChild(pulse, -1);
        repeat->setDelay(JTime::fromMilliseconds(kReactionMs));
        effectors_.add(repeat, true);
    }
    effectors_.add(new EffectorWidgetAlpha(reaction, 0.0, kReactionMs / 3000.0, 0.0f, 1.0f), true);
}

Widget* UndoLayout::createElementImage(Widget* field, int index, const std::string& name)
{
    auto* image = new ElementWidget("ele_" + std::to_string(index));
    image->setOwnedByParent(true);
    Game* game = messageGame(message_);
    // The game's record is preferred, with the bare name as the fallback. willAppear has already
    // checked its names against the game, but showResults has not, so the fallback matters there.
    if (Game::ElementInfo* record = game != nullptr ? game->findElement(name) : nullptr)
        image->setElement(record);
    else
        image->setElement(name);
    image->willAppear();
    field->addChild(image, undo_layout_detail::kImageZ, true);
    return image;
}

void UndoLayout::dropCreated()
{
    for (WeakRef<Widget>& ref : created_) {
        // A widget already destroyed gives null here and is skipped; one without a parent has no
        // owner left and is deleted by hand.
        Widget* widget = ref.get();
        if (widget == nullptr)
            continue;
        if (Widget* parent = widget->getParent())
            parent->removeChild(widget);
        else
            delete widget;
    }
    created_.clear();
}

void UndoLayout::didDisappear()
{
    stage_ = 0;
    Layout::didDisappear();
}

void UndoLayout::update(JTime elapsed)
{
    Layout::update(elapsed);
    // This drives the delayed commands as well as the motion; without it neither stage would end.
    effectors_.update(elapsed);
}

void UndoLayout::showResults()
{
    // The first stage's widgets go before new pictures take names such as "ele_0" again, and so
    // that countImages counts a single stage.
    dropCreated();
    stage_ = 2;
    Widget* field = field_.get();
    Game* game = messageGame(message_);
    if (field != nullptr && game != nullptr) {
        Json document(message_);
        JsonNode results = document.get("results");
        const int count = results.isNull() ? 0 : results.childCount();
        std::vector<Widget*> images;
        for (int i = 0; i < count; ++i) {
            images.push_back(createElementImage(field, i, undo_layout_detail::entryName(results.at(i))));
            created_.emplace_back(images.back());
        }
        const float width = images.empty() ? 0.0f : images.front()->getFrame().width;
        // The first picture's width stands for all. With three pictures 60 wide and a centre at
        // 200, the row starts at 200 - 188 / 2 = 106 and the left edges come to 106, 166 and 230.
        const float rowLeft = centre_.x - (static_cast<float>(count) * width + 4.0f * static_cast<float>(count - 1)) / 2.0f;
        for (int i = 0; i < count; ++i) {
            const ofRectangle frame = images[i]->getFrame();
            images[i]->setPosition(centre_.x - frame.width / 2.0f, centre_.y - frame.height / 2.0f);
            // The gap is counted from the third picture on.
            const float left = rowLeft + static_cast<float>(i) * width + 4.0f * static_cast<float>(std::max(0, i - 1));
            // The move is relative, so the stacked starting position is subtracted from the
            // target: 106 - 170 = -64 for the first picture in that example.
            effectors_.add(EffectorWidgetMove::moveBy(images[i], ofPoint(left - (centre_.x - frame.width / 2.0f), 0.0f),
                                                      getEasingFunction("linear"), 0.0, kStage2Ms / 1000.0),
                           true);
        }
    }
    effectors_.add(undo_layout_detail::sendAfter("end", kStage2Ms), true);
}

bool UndoLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "stage_2") {
        showResults();
        return true;
    }
    if (cmd == "end") {
        ScreenServices* services = ScreenServices::instance();
        // The message is queued before the layout changes, so that it is already waiting when the
        // next screen opens.
        if (MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr)
            queue->addMessage(undo_layout_detail::kReactionResult, message_);
        if (services != nullptr)
            services->changeLayout("ReactionResult", std::string());
        return true;
    }
    return Layout::handleCommand(cmd, params);
}

int UndoLayout::countImages() const
{
    int count = 0;
    for (const WeakRef<Widget>& ref : created_) {
        const Widget* widget = ref.get();
        if (widget != nullptr && widget->getName().compare(0, 4, "ele_") == 0)
            ++count;
    }
    return count;
}

void UndoLayout::dumpState(std::string& out) const
{
    out += "undo stage=" + std::to_string(stage_) + " images=" + std::to_string(countImages()) + "\n";
}
