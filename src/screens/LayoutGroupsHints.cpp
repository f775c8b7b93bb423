// The portrait groups screen's hints and ghost elements: the hint menu above
// the "hints" control, the three hint levels, and the offer to buy a ghost
// element for mana.
#include "screens/LayoutGroups.h"

#include "core/EventDispatcher.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "screens/HintDialog.h"
#include "screens/LayoutHint1.h"
#include "screens/ScreenServices.h"
#include "graphics/ScreenScaler.h"
#include "ui/WidgetServices.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr int kHintDialogZ = 105;
// How far the menu may stand beyond either edge of the design screen.
constexpr float kHintDialogOverhang = 10.0f;

// Points on the border count as outside: for x = 10 and width = 20, 10 and 30 fail while 11
// passes.
bool pointStrictlyInside(const ofRectangle& r, const ofPoint& p)
{
    return p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

} // namespace

bool LayoutGroups::isHintDialogShown() const
{
    return hintDialog_ && hintDialog_->getParent() != nullptr;
}

bool LayoutGroups::isInsideHintDialog(const ofPoint& point) const
{
    return isHintDialogShown() && pointStrictlyInside(hintDialog_->getFrame(), point);
}

// Does nothing when the menu is not attached. The object stays in hintDialog_ for the next toggle,
// and the two disappear calls answer the willAppear made when the menu was shown.
void LayoutGroups::hideHintDialog()
{
    if (!isHintDialogShown())
        return;
    hintDialog_->detachFromParent();
    hintDialog_->willDisappear();
    hintDialog_->didDisappear();
}

void LayoutGroups::toggleHintDialog()
{
    if (!hintDialog_) {
        hintDialog_ = std::make_unique<HintDialog>();
        // hintDialog_ holds the menu across detaching and showing again, so the screen it is added
        // to must not delete it as well.
        hintDialog_->setOwnedByParent(false);
        hintDialog_->setDelegate(this);
    }
    if (isHintDialogShown()) {
        hideHintDialog();
        return;
    }
    HintDialog& menu = *hintDialog_;
    menu.willAppear();
    Widget* anchor = menu.findChild("anchor", false);
    Widget* tail = menu.findChild("bkg_tail", true);
    Widget* background = menu.findChild("bkg", true);
    Widget* hints = findChild("hints", true);
    // Without an anchor in the menu or a hints control on the screen, the menu is added at the
    // position it already has.
    if (anchor != nullptr && hints != nullptr) {
        // The top centre of the hint control, and the menu's place that puts
        // its anchor there.
        const ofPoint top = hints->convertPointTo(this, ofPoint(0.5f * hints->getBounds().width, 0.0f));
        const ofRectangle anchorFrame = anchor->getFrame();
        // A control centred at x = 300 and an anchor at x = 120 inside the menu give place.x =
        // 180, and 180 + 120 is 300 again.
        ofPoint place(top.x - anchorFrame.x, top.y - anchorFrame.y);
        const float width = background != nullptr ? background->getFrame().width : 0.0f;
        const float designWidth = static_cast<float>(ScreenScaler::instance().getDesignWidth());
        // Reads place by reference and so has to run before place.x is changed: up to then
        // anchorFrame.x + place.x equals top.x, the centre of the hint control.
        auto moveTail = [&] {
            if (tail == nullptr)
                return;
            const ofPoint origin = tail->getWorldMatrix().applyToPoint(ofPoint(0.0f, 0.0f));
            tail->setPosition(anchorFrame.x + place.x, origin.y);
        };
        // A place of -35 is pulled in to -10, while -6 stays as it is.
        if (place.x < -kHintDialogOverhang) {
            moveTail();
            place.x = -kHintDialogOverhang;
        } else if (place.x + width + kHintDialogOverhang > designWidth) {
            moveTail();
            place.x = designWidth - width + kHintDialogOverhang;
        }
        menu.setPosition(place.x, place.y);
    }
    menu.fitToChildren(false);
    addChild(&menu, kHintDialogZ, true);
}

void LayoutGroups::onHintChosen(int level)
{
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return;
    if (flow->getHintCount(level) == 0) {
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("Shop", "");
        return;
    }
    // Charging waits for the result: a dead end or a missing current game returns false and costs
    // the player no hint.
    if (useHint(level))
        flow->useHint(level);
}

LogicReactionInfo LayoutGroups::hintReaction()
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getHintReaction() : LogicReactionInfo();
}

bool LayoutGroups::useHint(int level)
{
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = currentGame();
    if (flow == nullptr || game == nullptr)
        return false;
    const LogicReactionInfo reaction = hintReaction();
    const ReactionSource& sources = reaction.getSources();
    const ReactionResult& results = reaction.getResults();
    // An empty side means there is no reaction to show. Past this point both sets have at least
    // one entry, which the iterator steps below rely on.
    if (sources.isEmpty() || results.isEmpty()) {
        const bool puzzle = game->getGameType() == GameTypes::kPuzzle;
        if (WidgetServices* services = WidgetServices::instance())
            services->showMessageBox(nullptr, 0, puzzle ? "HINT_PUZZLE_DEADEND" : "HINT_NO_ELEMENTS_CANT_DO",
                                     "DISMISS", std::string());
        return false;
    }
    if (level == 2 || level == 3) {
        auto first = sources.begin();
        auto second = std::next(first);
        const std::string s1 = *first;
        // A reaction listed with one source is shown as that element twice: sources {a} give s1 =
        // a and s2 = a.
        const std::string s2 = second != sources.end() ? *second : *first;
        const Game::ElementMap& available = game->getAvailableElements();
        auto groupOf = [&available](const std::string& name) {
            auto found = available.find(name);
            return found != available.end() ? found->second->getGroup() : std::string();
        };
        // Level 3 opens the two groups as level 2 does, and also stores the pair itself for the
        // end-of-transition work.
        if (level == 3) {
            pendingReactionFirst_ = s1;
            pendingReactionSecond_ = s2;
        }
        setPendingGroups(groupOf(s1), groupOf(s2));
        advancePendingGroups();
        // Must follow advancePendingGroups, since it replaces whatever end time that call left in
        // transitionEnd_; a value above zero is what isTransitionRunning tests.
        if (level == 3) {
            // The end-of-transition work runs at the next update, whether or
            // not a transition was started.
            transitionEnd_ = 0.001;
            sendNamedEvent("use_hint_3", EventValue(static_cast<Layout*>(this)));
        } else {
            sendNamedEvent("use_hint_2", EventValue(static_cast<Layout*>(this)));
        }
        return true;
    }
    if (level == 1) {
        const Game::ElementMap& opened = game->getOpenedAvailableElements();
        std::string shown;
        for (const std::string& result : results) {
            if (opened.count(result) == 0) {
                shown = result;
                break;
            }
        }
        // Reached when the results are all opened already. With three results and a random value
        // of 7, 7 % 3 = 1 picks the second; the earlier empty check keeps the divisor above zero.
        if (shown.empty()) {
            auto pick = results.begin();
            std::advance(pick, static_cast<size_t>(std::rand()) % results.size());
            shown = *pick;
        }
        // Posted before the layout change so that the name is already in the list when Hint1 comes
        // up.
        ScreenServices::addMessage(LayoutHint1::kMessageList, shown);
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("Hint1", "");
        sendNamedEvent("use_hint_1", EventValue(static_cast<Layout*>(this)));
    }
    return true;
}

void LayoutGroups::offerGhostElement(const std::string& name)
{
    ghostOffer_.offer(this, name);
}

void LayoutGroups::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    ghostOffer_.dialogDidClose(dialog, tag);
}
