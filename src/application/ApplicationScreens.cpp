/*
 * Connects the layout switcher with the layout manager and keeps track of the dialogs shown above
 * the screens. changeLayout passes a name to layoutSwitcher_; the methods that take a
 * ChangeWidgetController find, acquire or release the layout of that name, apply a pending XML
 * file, move the command handler and send the change events. loadLayouts has to run first, since
 * lookups give null without a manager. Dialogs take a separate path: they become children of
 * overlayRoot_, with weak references in shownDialogs_, so hideDialog detaches only what showDialog
 * listed.
 */
#include "application/Application.h"

#include "application/ApplicationDetail.h"
#include "animation/EffectorClasses.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/FileNames.h"
#include "addons/ofxDirList.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "graphics/FontManager.h"
#include "graphics/uniMapper.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "graphics/PostProcess.h"
#include "menus/NotificationMng.h"
#include "model/GameClasses.h"
#include "model/GameFlow.h"
#include "model/IZembleGame.h"
#include "model/ModelEventTexts.h"
#include "model/conditions/ConditionClasses.h"
#include "online/SaveConverter.h"
#include "resources/PlistReader.h"
#include "shop/ShopClasses.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTexture.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "resources/CocoaDownloadManager.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "graphics/ElementImagesManager2.h"
#include "core/Trace.h"
#include "ui/Dialog.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutClasses.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"
#include <GLES/gl.h>
#include <algorithm>
#include <ctime>

// ------------------------------------------------------------------ screens

Layout* Application::getCurrentLayout() const
{
    if (layoutManager_ == nullptr)
        return nullptr;
    return layoutManager_->findLayout(layoutSwitcher_.getCurrentName());
}

void Application::loadLayouts()
{
    // Calling this again destroys the previous manager, so layout pointers fetched earlier should
    // be looked up afresh.
    layoutManager_ = std::make_unique<LayoutManager>();
    layoutManager_->loadLayouts(kLayoutsFileName);
}

// Keeps one file per screen name until that screen is next fetched; a second call for the same
// name replaces the first.
void Application::setPendingLayoutFile(const std::string& name, const std::string& xmlFile)
{
    pendingLayoutParams_[name] = xmlFile;
}

void Application::applyPendingLayoutFile(const std::string& name, Widget* screen)
{
    // A null screen leaves the entry in place, so a getLayout that finds nothing does not use up
    // the file meant for a later getOrCreateLayout.
    if (screen == nullptr || pendingLayoutParams_.empty())
        return;
    auto found = pendingLayoutParams_.find(name);
    if (found == pendingLayoutParams_.end())
        return;
    if (!found->second.empty())
        screen->setXmlFile(found->second);
    // The file applies once, and an empty name is used up as well. The erase comes last because
    // found->second lives in the entry.
    pendingLayoutParams_.erase(found);
}

void Application::layoutWillChange(ChangeWidgetController*, const std::string& name)
{
    Trace::write("layout", name);
    Layout* layout = layoutManager_ != nullptr ? layoutManager_->findLayout(name) : nullptr;
    // The handler moves to the coming layout before the event goes out, so a listener that sends a
    // layout command reaches the new screen and not the old one.
    if (layout != nullptr)
        CommandDispatcher::instance().registerHandler(Layout::kHandlerName, layout);
    else
        CommandDispatcher::instance().unregisterHandler(Layout::kHandlerName, nullptr);
    sendNamedEvent(kEventLayoutWillChange, EventValue(this), EventValue(layout));
}

void Application::layoutDidChange(ChangeWidgetController*, const std::string& name)
{
    // Looked up again by name instead of kept from layoutWillChange, so the event carries what the
    // manager holds now, which may be null.
    Layout* layout = layoutManager_ != nullptr ? layoutManager_->findLayout(name) : nullptr;
    sendNamedEvent(kEventLayoutDidChange, EventValue(this), EventValue(layout));
}

Widget* Application::getLayout(ChangeWidgetController*, const std::string& name)
{
    // Only looks for an existing layout; getOrCreateLayout below goes through acquireLayout, the
    // counterpart of releaseLayout.
    if (layoutManager_ == nullptr)
        return nullptr;
    Layout* layout = layoutManager_->findLayout(name);
    applyPendingLayoutFile(name, layout);
    return layout;
}

Widget* Application::getOrCreateLayout(ChangeWidgetController*, const std::string& name)
{
    if (layoutManager_ == nullptr)
        return nullptr;
    Layout* layout = layoutManager_->acquireLayout(name);
    applyPendingLayoutFile(name, layout);
    return layout;
}

int Application::releaseLayout(ChangeWidgetController*, const std::string& name)
{
    if (layoutManager_ != nullptr)
        layoutManager_->releaseLayout(name);
    return 0;
}

void Application::changeLayout(const std::string& name, const std::string& param)
{
    // The name "back" is reserved: it steps back with the parameter and never reaches
    // changeWidget, so no screen can be opened under that name.
    if (name == "back")
        layoutSwitcher_.goBack(param);
    else
        layoutSwitcher_.changeWidget(name, param);
}

void Application::gotoMainMenu()
{
    if (layoutSwitcher_.getCurrentName() != "MainMenu")
        changeLayout("MainMenu", "");
}

void Application::resetToMainMenu()
{
    // The reset below is not an ordinary change of screen, so the current one is told here that it
    // goes. This must come first, as getCurrentLayout depends on the switcher's current name.
    if (Layout* layout = getCurrentLayout()) {
        layout->willDisappear();
        layout->didDisappear();
    }
    layoutSwitcher_.reset();
    gotoMainMenu();
    purgeCaches();
    // run comes first in the test so that its steps get their time whatever the flag says. Only
    // when it reports nothing left and set-up is complete does the zero-time update let the switch
    // proceed within this call.
    if (!run(setupBudget_) && setupComplete_.load()) {
        layoutSwitcher_.update(JTime());
    } else if (layoutSwitcher_.isIncomingHeld()) {
        // Start-up's steps (string tables, fonts) are not all done (a
        // window's first focus comes as the set-up thread ends): the main
        // menu waits for them with the screens set-up asked for, instead of
        // showing without its texts and fonts.
        layoutSwitcher_.reset();
        layoutSwitcher_.requestLater("MainMenu", "");
    }
}

// ------------------------------------------------------------------ dialogs

void Application::showDialog(Dialog* dialog, uint64_t)
{
    if (dialog == nullptr)
        return;
    overlayRoot_.addChild(dialog, 0, true);
    // One that belongs to another parent stays there and is not ours to detach.
    if (dialog->getParent() != &overlayRoot_)
        return;
    // Showing the same dialog twice must leave one entry, because hideDialog removes just one.
    auto listed = std::find_if(shownDialogs_.begin(), shownDialogs_.end(),
                               [dialog](const WeakRef<Dialog>& entry) { return entry.get() == dialog; });
    if (listed == shownDialogs_.end())
        shownDialogs_.emplace_back(dialog);
}

void Application::hideDialog(Dialog* dialog, uint64_t)
{
    // Destroyed dialogs have left the overlay already: their entries go.
    shownDialogs_.erase(std::remove_if(shownDialogs_.begin(), shownDialogs_.end(),
                                       [](const WeakRef<Dialog>& entry) { return entry.get() == nullptr; }),
                        shownDialogs_.end());
    // A null dialog still gets the list tidied above before the call ends.
    if (dialog == nullptr)
        return;
    auto listed = std::find_if(shownDialogs_.begin(), shownDialogs_.end(),
                               [dialog](const WeakRef<Dialog>& entry) { return entry.get() == dialog; });
    if (listed == shownDialogs_.end())
        return;
    // The entry goes before the detach, so code that runs during it already finds the dialog
    // unlisted, and no iterator is in use if that code changes the list.
    shownDialogs_.erase(listed);
    dialog->detachFromParent();
}
