/*
 * Hosts a second screen inside this one by acting as the delegate of its own switcher, which asks
 * it to find, create and release screens by name. The chain starts in `didAppear`, whose event
 * reaches `onEvent` and asks the switcher for the remembered screen. `layoutWillChange` then
 * brings `currentSub_`, the command handler and the item buttons into line with the new name.
 * `didDisappear` runs all this backwards, so that the registry gets the sub-screen back before the
 * menu is gone from view.
 */
#include "menus/PlayMenuLandscape.h"

#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "screens/LayoutCustomChangeWidget.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/LayoutManager.h"

namespace play_menu_landscape_detail {

const char* const kRightArea = "right";
const char* const kBackButton = "back";
const std::string kGroupPrefix = "button_";
const std::string kItemPrefix = "item_";

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares as different, so "item" does not start with "item_".
    return text.compare(0, prefix.size(), prefix) == 0;
}

LayoutManager* registry()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getLayoutManager() : nullptr;
}

} // namespace play_menu_landscape_detail

PlayMenuLandscape::PlayMenuLandscape()
{
    switcher_.setBackEnabled(false);
    switcher_.setChangeEventEnabled(false);
    switcher_.setDelegate(this);
}

PlayMenuLandscape::~PlayMenuLandscape()
{
    endLiveness();
    // A screen is destroyed by the registry (a purge, or the registry's own
    // end), which may have deleted the sub-screen already: the switcher asks
    // nothing of it any more. A sub-screen still attached is only unlinked.
    switcher_.setDelegate(nullptr);
}

std::vector<JButton*> PlayMenuLandscape::getItemButtons() const
{
    // Keeps the order and length of `items_`, so an entry can be null once its button is gone.
    std::vector<JButton*> buttons;
    for (const WeakRef<JButton>& item : items_)
        buttons.push_back(item.get());
    return buttons;
}

bool PlayMenuLandscape::showsSubScreen() const
{
    const std::string name = switcher_.getCurrentName();
    // The switcher reports "nothing shown" in two ways, by an empty name or by `kNoSubLayout`.
    return !name.empty() && name != LayoutCustomChangeWidget::kNoSubLayout;
}

void PlayMenuLandscape::willAppear()
{
    using namespace play_menu_landscape_detail;
    Layout::willAppear();
    // Collected afresh at each appearance, as `didDisappear` leaves the old links in place.
    items_.clear();
    for (Widget* group : getChildren()) {
        if (group == nullptr || !startsWith(group->getName(), kGroupPrefix))
            continue;
        group->setVisible(false);
        for (Widget* child : group->getChildren()) {
            auto* item = dynamic_cast<JButton*>(child);
            if (item != nullptr && startsWith(item->getName(), kItemPrefix))
                items_.emplace_back(item);
        }
    }
    // Must come before `didAppear`, which sends this event and relies on `onEvent` to bring up the
    // sub-screen.
    subscribe(kLeftPageLoaded);
}

void PlayMenuLandscape::willDisappear()
{
    Layout::willDisappear();
}

void PlayMenuLandscape::didAppear()
{
    Layout::didAppear();
    if (!showsSubScreen())
        sendNamedEvent(kLeftPageLoaded);
    // Read after the event is sent, so a requested screen is asked for later than the remembered
    // one and replaces it.
    const std::string requested = ScreenServices::popMessage("PLAY_MENU_RIGHT");
    if (!requested.empty())
        handleCommand("on_right", {requested});
}

bool PlayMenuLandscape::onEvent(const Event& /*event*/)
{
    // Empty before the first disappearance, and also when the menu last disappeared with no
    // sub-screen.
    if (rememberedSub_.empty())
        rememberedSub_ = kDefaultSubScreen;
    switcher_.changeWidget(rememberedSub_, std::string());
    return false;
}

void PlayMenuLandscape::didDisappear()
{
    unsubscribeAll();
    // Must precede the switch below, because `layoutWillChange` empties `currentSub_`.
    rememberedSub_ = currentSub_;
    // Out of the right area and given back at once.
    switcher_.switchImmediately(LayoutCustomChangeWidget::kNoSubLayout);
    // Makes sure the handler and the buttons are reset whether or not the switcher has reported
    // the change; a second report finds `currentSub_` already empty and returns at once.
    layoutWillChange(&switcher_, LayoutCustomChangeWidget::kNoSubLayout);
    // A step of no time lets the switcher act on the change now, since it is otherwise driven by
    // the menu's regular updates.
    update(JTime::zero);
    Layout::didDisappear();
}

void PlayMenuLandscape::update(JTime elapsed)
{
    Layout::update(elapsed);
    switcher_.update(elapsed);
}

bool PlayMenuLandscape::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd != "on_right" || params.empty())
        return false;
    // Asking for the screen already on show is handled without a switch.
    if (params[0] != currentSub_)
        switcher_.changeWidget(params[0], std::string());
    return true;
}

void PlayMenuLandscape::layoutWillChange(ChangeWidgetController* controller, const std::string& name)
{
    using namespace play_menu_landscape_detail;
    // `currentSub_` uses the empty string for "no sub-screen", so the switcher's own name for it
    // is translated first.
    const std::string shown = name == LayoutCustomChangeWidget::kNoSubLayout ? std::string() : name;
    if (shown == currentSub_)
        return;
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    // Looks the screen up without creating it; an empty name gives null and so takes the branch
    // that removes the handler.
    auto* layout = dynamic_cast<Layout*>(getLayout(controller, shown));
    if (layout != nullptr)
        dispatcher.registerHandler(LayoutCustomChangeWidget::kSubLayoutHandler, layout);
    else
        dispatcher.unregisterHandler(LayoutCustomChangeWidget::kSubLayoutHandler, nullptr);
    currentSub_ = shown;
    // "MainGameMenu" selects the button "item_MainGameMenu". The property replaces the whole name,
    // prefix included, which lets several screens share one button.
    std::string selected = kItemPrefix + shown;
    if (layout != nullptr && layout->has("btn_selected"))
        selected = layout->getString("btn_selected");
    for (const WeakRef<JButton>& link : items_)
        if (JButton* item = link.get())
            item->setState(item->getName() == selected ? "selected" : "");
}

void PlayMenuLandscape::layoutDidChange(ChangeWidgetController* controller, const std::string& name)
{
    // One way back: the menu's own. The sub-screen has appeared by now, so
    // nothing of its own shows the button again.
    if (Widget* layout = getLayout(controller, name))
        if (Widget* back = layout->findChild(play_menu_landscape_detail::kBackButton, false))
            back->setVisible(false);
}

Widget* PlayMenuLandscape::getLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* layouts = play_menu_landscape_detail::registry();
    return layouts != nullptr && !name.empty() ? layouts->findLayout(name) : nullptr;
}

Widget* PlayMenuLandscape::getOrCreateLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* layouts = play_menu_landscape_detail::registry();
    // Pairs with the registry's `releaseLayout`, called from `releaseLayout` below.
    Layout* layout = layouts != nullptr ? layouts->acquireLayout(name) : nullptr;
    if (layout == nullptr)
        return nullptr;
    // Without a "right" area the screen is still returned, but it is attached to nothing.
    if (Widget* right = findChild(play_menu_landscape_detail::kRightArea, true))
        right->addChild(layout, 0, true);
    return layout;
}

int PlayMenuLandscape::releaseLayout(ChangeWidgetController* /*controller*/, const std::string& name)
{
    LayoutManager* layouts = play_menu_landscape_detail::registry();
    if (layouts == nullptr)
        return 0;
    if (Layout* layout = layouts->findLayout(name)) {
        // Unlinked before the registry releases it, so the "right" area keeps no link to a screen
        // that is no longer this menu's.
        layout->detachFromParent();
        // Shown on its own again, the screen needs its way back.
        if (Widget* back = layout->findChild(play_menu_landscape_detail::kBackButton, false))
            back->setVisible(true);
    }
    return layouts->releaseLayout(name);
}

void PlayMenuLandscape::describe(std::string& out) const
{
    Layout::describe(out);
    out += " sub=" + currentSub_;
}
