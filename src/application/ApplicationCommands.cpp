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
#include "ui/ScreenScaler.h"
#include "ui/TransitionClasses.h"
#include "ui/WidgetClasses.h"
#include "utils/ofUtils.h"
#include <GLES/gl.h>
#include <algorithm>
#include <ctime>

// ------------------------------------------------------------------ commands, timers, events

bool Application::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "layout") {
        if (params.empty())
            return false;
        changeLayout(params[0], params.size() >= 2 ? params[1] : std::string());
        return true;
    }
    return false;
}

void Application::onTimer(const JTime&) {}

bool Application::onEvent(const Event&)
{
    return false;
}
