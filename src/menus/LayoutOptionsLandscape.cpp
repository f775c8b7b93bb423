/*
 * Adds a language choice to the options screen, with the base class still handling the options
 * themselves. A click on a language button goes through selectLanguage, which moves the mark at
 * once and opens a question if the code differs from current_. dialogDidClose then either restores
 * the old mark or commits the change and leaves. Since panes replace their widgets, the marks are
 * drawn from chosen_ again whenever takeButtons runs.
 */
#include "menus/LayoutOptionsLandscape.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "platform/ios/WaitScreen.h"
#include "screens/ScreenServices.h"
#include "ui/ChangeLangWaitScreen.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/LayoutManager.h"
#include "utils/ofUtils.h"

namespace layout_options_landscape_detail {

const char* const kContainers[] = {"field", "fieldo", "field_auto"};
// The rest of a button's name is the code: "language_EN" stands for "EN".
const std::string kLanguagePrefix = "language_";

} // namespace layout_options_landscape_detail

LayoutOptionsLandscape::LayoutOptionsLandscape() = default;

LayoutOptionsLandscape::~LayoutOptionsLandscape()
{
    endLiveness();
}

void LayoutOptionsLandscape::willAppear()
{
    using namespace layout_options_landscape_detail;
    // This already reaches the takeButtons below, which marks chosen_ as the last appearance left
    // it; selectLanguage further down then marks the stored language.
    LayoutOptions::willAppear();
    Config* config = ScreenServices::config();
    current_ = config != nullptr ? config->getString("options_language") : std::string("AUTO");
    // current_ must be set first: with both codes equal, selectLanguage only marks and does not
    // open the question.
    selectLanguage(current_);
    subscribe("bonus_animation_done");
    subscribe("event_fullscreen_changed");
}

void LayoutOptionsLandscape::takeButtons()
{
    using namespace layout_options_landscape_detail;
    LayoutOptions::takeButtons();
    for (const char* name : kContainers) {
        if (Widget* container = findChild(name, true))
            container->setButtonDelegate(this, false);
    }
    markLanguageButtons(chosen_);
}

void LayoutOptionsLandscape::buttonClicked(JButton* button)
{
    using namespace layout_options_landscape_detail;
    // The base sees each click first; it ignores "language_" names, so those are handled only
    // below.
    LayoutOptions::buttonClicked(button);
    if (button != nullptr && button->getName().rfind(kLanguagePrefix, 0) == 0)
        selectLanguage(button->getName().substr(kLanguagePrefix.size()));
}

void LayoutOptionsLandscape::selectLanguage(const std::string& code)
{
    chosen_ = code;
    markLanguageButtons(code);
    if (code == current_)
        return;
    if (ScreenServices* services = ScreenServices::instance())
        services->showMessageBox(this, kLanguageTag, "MESSAGEBOX_LANG_CONFIRM", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void LayoutOptionsLandscape::markLanguageButtons(const std::string& code)
{
    using namespace layout_options_landscape_detail;
    // Whole names are compared, so "FR" marks "language_FR" in each container that has such a
    // button.
    const std::string marked = kLanguagePrefix + code;
    for (const char* name : kContainers) {
        Widget* container = findChild(name, true);
        if (container == nullptr)
            continue;
        for (Widget* child : container->getChildren()) {
            if (dynamic_cast<JButton*>(child) == nullptr)
                continue;
            if (Widget* on = child->findChild("ON", false))
                on->setVisible(child->getName() == marked);
            if (Widget* off = child->findChild("OFF", false))
                off->setVisible(child->getName() != marked);
        }
    }
}

bool LayoutOptionsLandscape::onEvent(const Event& event)
{
    if (event.name == "event_fullscreen_changed") {
        ofLog(OF_LOG_NOTICE, "EVENT_FULLSCREEN_CHANGED ");
        setControlsDirty();
        return false;
    }
    if (event.name == "bonus_animation_done") {
        setControlsDirty();
        return false;
    }
    // Everything else must reach the base, which takes the buttons of new panes and follows the
    // window mode and token events.
    return LayoutOptions::onEvent(event);
}

void LayoutOptionsLandscape::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The tag keeps out answers to other boxes, and equal codes mean there is nothing to commit or
    // undo.
    if (tag != kLanguageTag || box == nullptr || chosen_ == current_)
        return;
    if (box->getResult() == JMessageBox::kResultRight) {
        markLanguageButtons(current_);
        return;
    }
    if (box->getResult() != JMessageBox::kResultLeft)
        return;
    ScreenServices* services = ScreenServices::instance();
    Config* config = ScreenServices::config();
    // Put in place before reloadLanguage, so it is already the current wait screen when the reload
    // begins.
    WaitScreen::setInstance(new ChangeLangWaitScreen());
    // The old code is read before setString replaces it, since listeners get both in one text,
    // such as "EN->FR".
    const std::string change = (config != nullptr ? config->getString("options_language") : std::string()) + "->"
                               + chosen_;
    sendNamedEvent("event_change_language", EventValue(static_cast<Layout*>(this)), change);
    if (config != nullptr)
        config->setString("options_language", chosen_);
    current_ = chosen_;
    if (services == nullptr)
        return;
    // This screen is spared because its own method is still running; destroying it here would
    // leave the rest of the call working on a dead object.
    if (LayoutManager* layouts = services->getLayoutManager())
        layouts->purgeAllExcept(this);
    services->reloadLanguage(true);
    services->changeLayout("back", "crossfade");
}
