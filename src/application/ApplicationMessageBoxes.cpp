#include "application/Application.h"

#include "shop/InAppManager.h"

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

// ------------------------------------------------------------------ message boxes

JMessageBox* Application::showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                         const std::string& firstCaption, const std::string& secondCaption,
                                         bool noAnimation)
{
    return showMessageBoxOfType(std::string(), delegate, tag, text, firstCaption, secondCaption, noAnimation);
}

JMessageBox* Application::showMessageBoxNoParent(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                                 const std::string& firstCaption, const std::string& secondCaption,
                                                 bool noAnimation)
{
    return showMessageBox(delegate, tag, text, firstCaption, secondCaption, noAnimation);
}

JMessageBox* Application::showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* delegate, uint64_t tag,
                                               const std::string& text, const std::string& firstCaption,
                                               const std::string& secondCaption, bool noAnimation)
{
    JMessageBox* box = fillMessageBox(messageBoxes_->spawn(layoutFile), delegate, tag, text, firstCaption,
                                      secondCaption, noAnimation);
    box->setPrice(std::string());
    return box;
}

JMessageBox* Application::fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag,
                                         const std::string& text, const std::string& firstCaption,
                                         const std::string& secondCaption, bool noAnimation)
{
    if (box == nullptr)
        return nullptr;
    if (!text.empty())
        box->setText(JMessageBox::kTextMessage, text);
    if (noAnimation)
        box->disableAnimation();
    if (!secondCaption.empty()) {
        box->setButtonMode(JMessageBox::kButtonsLeftRight);
        box->setText(JMessageBox::kTextLeft, firstCaption);
        box->setText(JMessageBox::kTextRight, secondCaption);
    } else {
        box->setButtonMode(JMessageBox::kButtonsMiddle);
        box->setText(JMessageBox::kTextMiddle, firstCaption);
    }
    dialogs_.enqueue(box, this, delegate, tag);
    box->setLayoutDirty();
    return box;
}

void Application::showExitGameBox()
{
    Device* device = Device::instance();
    if (device != nullptr && device->handlesExitRequest()) {
        device->requestExit();
        return;
    }
    if (exitBoxShowing_)
        return;
    const std::string key = "MESSAGEBOX_EXIT_GAME";
    Localization* localization = getLocalization();
    std::string text = localization != nullptr ? localization->getRandomStringWithPrefix(key) : std::string();
    // Without such a text the key itself shows, not the pooled box's last message.
    if (text.empty())
        text = key;
    showMessageBox(this, kExitGameBoxTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    exitBoxShowing_ = true;
}

void Application::dialogWillShow(Dialog*, uint64_t tag)
{
    if (tag == kExitGameBoxTag)
        exitBoxShowing_ = true;
}

void Application::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    Device* device = Device::instance();
    switch (tag) {
    case kRestorePurchasesBoxTag:
        if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && inAppManager_ != nullptr)
            inAppManager_->restorePurchases();
        break;
    case kExitGameBoxTag:
        // A box destroyed before it closed is not showing either.
        if (box == nullptr && dialog != nullptr)
            break;
        if (box != nullptr && box->getResult() == JMessageBox::kResultLeft && device != nullptr)
            device->exitApplication();
        exitBoxShowing_ = false;
        break;
    case kRateGameBoxTag:
        if (box != nullptr && box->getResult() != JMessageBox::kResultClosed && device != nullptr)
            device->rateGame();
        break;
    default:
        break;
    }
}
