/*
 * Lets the player mark a language and commits it only after confirmation. Each appearance copies
 * the stored code into current_ and marks it. Clicks move chosen_ alone, so comparing the two
 * tells handleCommand whether there is a change to confirm. The message box gets this screen as
 * its delegate, and its answer arrives in dialogDidClose, which saves the code, sends the change
 * event and has the texts reloaded before leaving.
 */
#include "menus/LayoutLanguage.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/LayoutManager.h"

LayoutLanguage::LayoutLanguage() = default;

LayoutLanguage::~LayoutLanguage()
{
    endLiveness();
}

void LayoutLanguage::willAppear()
{
    Layout::willAppear();
    if (Widget* field = findChild("field", false))
        field->setButtonDelegate(this, false);
    Config* config = ScreenServices::config();
    // Without a config the screen falls back to "AUTO", which then counts as the language in use.
    current_ = config != nullptr ? config->getString("options_language") : std::string("AUTO");
    markLanguage(current_);
}

void LayoutLanguage::markLanguage(const std::string& code)
{
    // Stored before the lookup, so the choice holds even when "field" is missing and no mark can
    // be drawn.
    chosen_ = code;
    Widget* field = findChild("field", false);
    if (field == nullptr)
        return;
    for (Widget* child : field->getChildren()) {
        if (dynamic_cast<JButton*>(child) == nullptr)
            continue;
        // The comparison is by exact name, so a code that matches no button leaves all of them
        // showing "OFF".
        if (Widget* on = child->findChild("ON", false))
            on->setVisible(child->getName() == code);
        if (Widget* off = child->findChild("OFF", false))
            off->setVisible(child->getName() != code);
    }
}

void LayoutLanguage::buttonClicked(JButton* button)
{
    if (button != nullptr)
        markLanguage(button->getName());
}

bool LayoutLanguage::handleCommand(const std::string& cmd, const std::vector<std::string>& /*params*/)
{
    if (cmd != "language_change")
        return false;
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return true;
    if (chosen_ != current_)
        services->showMessageBox(this, 0, "MESSAGEBOX_LANG_CONFIRM", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    else
        services->changeLayout("back", "crossfade");
    return true;
}

void LayoutLanguage::dialogDidClose(Dialog* dialog, uint64_t /*tag*/)
{
    ScreenServices* services = ScreenServices::instance();
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box != nullptr && box->getResult() == JMessageBox::kResultLeft) {
        Config* config = ScreenServices::config();
        // Built before the new value is stored, because it needs the old one: stored "EN" with
        // chosen "FR" gives "EN->FR".
        const std::string change = (config != nullptr ? config->getString("options_language") : std::string())
                                   + "->" + chosen_;
        sendNamedEvent("event_change_language", EventValue(static_cast<Layout*>(this)), change);
        if (config != nullptr)
            config->setString("options_language", chosen_);
        current_ = chosen_;
        if (services != nullptr) {
            services->reloadLanguage(true);
            if (LayoutManager* layouts = services->getLayoutManager())
                layouts->purgeUnusedLayouts();
        }
    }
    if (services != nullptr)
        services->changeLayout("back", "crossfade");
}
