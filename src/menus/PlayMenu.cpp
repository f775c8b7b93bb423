/*
 * Turns the design frames of the entries into motions: `willAppear` moves the entries off their
 * places and queues a flight back, `buttonClicked` queues the flights out, and `update` advances
 * whatever the shared motion group holds. Positions are computed from the XML frames and not from
 * where an earlier motion left an entry. `handleCommand` works apart from the motions and picks
 * between a screen change and a program command.
 */
#include "menus/PlayMenu.h"

#include "animation/Easing.h"
#include "animation/EffectorWidgetMove.h"
#include "core/CSVParser.h"
#include "graphics/ScreenScaler.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

#include <cmath>

namespace play_menu_detail {

const char* const kContent = "content_widget";
const char* const kEntryPrefix = "widget_";

float designHeight()
{
    return static_cast<float>(ScreenScaler::instance().getDesignHeight());
}

} // namespace play_menu_detail

PlayMenu::PlayMenu() = default;

PlayMenu::~PlayMenu()
{
    // The motions refer to entries of this layout, so they are dropped while the `Layout` part
    // still exists.
    endLiveness();
    motions_.clear();
}

Widget* PlayMenu::content()
{
    return findChild(play_menu_detail::kContent, true);
}

void PlayMenu::willAppear()
{
    using namespace play_menu_detail;
    Layout::willAppear();
    Widget* entries = content();
    if (entries == nullptr)
        return;
    entries->setButtonDelegate(this, true);

    Widget* highlighted = nullptr;
    // Asked for after the container check, so a layout without the container leaves the message
    // unread.
    const std::string message = ScreenServices::popMessage("PLAY_MENU");
    if (!message.empty()) {
        CSVParser parser(',', '"');
        parser.parseString(message);
        // A message of several rows highlights nothing, and neither does a name without an entry;
        // both end in the plain fly-in.
        if (parser.getRowCount() == 1)
            highlighted = entries->findChild(kEntryPrefix + parser.getCell(0, 0), false);
    }
    const float height = designHeight();
    const float highlightY = highlighted != nullptr ? highlighted->getXmlFrame().y : 0.0f;
    EasingFunction easing = getEasingFunction("sindiminish");
    for (Widget* entry : entries->getChildren()) {
        if (entry == nullptr)
            continue;
        const ofRectangle place = entry->getXmlFrame();
        double delay = 0.0;
        if (highlighted == nullptr) {
            entry->setPosition(place.x, kAbove);
            // Lower entries wait less: with a height of 1000, an entry at y 400 waits (1 - 500 /
            // 1000) * 0.7 = 0.35, and one at y 900 waits 0.
            delay = (1.0 - std::fabs(place.y + kBelowMargin) / height) * kStagger;
        } else if (entry->getName() == highlighted->getName()) {
            entry->setPosition(0.0f, 0.0f);
            delay = kFlight;
        } else {
            entry->setPosition(place.x, place.y < highlightY ? kAbove : height + kBelowMargin);
            // The wait grows with the distance from the highlighted entry: 300 away at a height of
            // 1000 gives 0.21 + 0.1 = 0.31, so the neighbours follow the highlighted entry, which
            // waits 0.1.
            delay = std::fabs(highlightY - place.y) * kStagger / height + kFlight;
        }
        motions_.add(EffectorWidgetMove::moveTo(entry, ofPoint(place.x, place.y, 0.0f), easing, delay, kFlight), true);
    }
}

void PlayMenu::didDisappear()
{
    // `willAppear` adds to the group without emptying it, so the motions of this appearance must
    // be gone before the next one.
    Layout::didDisappear();
    motions_.clear();
}

void PlayMenu::update(JTime elapsed)
{
    Layout::update(elapsed);
    motions_.update(elapsed);
}

void PlayMenu::buttonClicked(JButton* button)
{
    using namespace play_menu_detail;
    if (button == nullptr || button->getName() == "main_game")
        return;
    Widget* entries = content();
    Widget* clicked = entries != nullptr ? entries->findChild(kEntryPrefix + button->getName(), false) : nullptr;
    if (clicked == nullptr)
        return;
    const float height = designHeight();
    const float clickedY = clicked->getXmlFrame().y;
    for (Widget* entry : entries->getChildren()) {
        if (entry == nullptr)
            continue;
        const ofRectangle place = entry->getXmlFrame();
        // The flight out is set up from the design place, wherever an earlier motion left the
        // entry.
        entry->setPosition(place.x, place.y);
        // Below is the default, also for an entry level with the clicked one. With a height of
        // 1000 and a click at y 400, an entry at 200 goes to -100 and one at 600 to 1100.
        ofPoint target(place.x, height + kBelowMargin, 0.0f);
        if (entry == clicked)
            target = ofPoint(0.0f, 0.0f, 0.0f);
        else if (place.y < clickedY)
            target = ofPoint(place.x, kFlyOutAbove, 0.0f);
        motions_.add(EffectorWidgetMove::moveTo(entry, target, nullptr, 0.0, kFlight), true);
    }
}

bool PlayMenu::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != "main_game")
        return false;
    const std::string screen = !params.empty() ? params[0] : std::string();
    const std::string parameter = params.size() > 1 ? params[1] : std::string();
    GameFlow* flow = ScreenServices::gameFlow();
    ScreenServices* services = ScreenServices::instance();
    // The command counts as handled even when nothing can be started.
    if (flow == nullptr || services == nullptr)
        return true;
    const std::string first = flow->getLogicGame().getFirstPackageName();
    if (flow->isUnlocked(first))
        services->changeLayout(screen, parameter);
    else
        services->runProgramCommand("play_episode", {first, parameter, "1"});
    return true;
}
