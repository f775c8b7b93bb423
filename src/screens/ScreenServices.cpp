/*
 * Gives screens static access to the one installed ScreenServices object, and adds a few helpers
 * for widgets. Each convenience call loads the pointer anew and tests it, then tests the manager
 * it gets where it needs one, so callers work before anything is installed: actions do nothing and
 * queries give a fallback. The free functions work on the widgets they are handed:
 * showStatusBarPane() picks a pane, addPictureParticles() attaches an effect and screenRectText()
 * prints a rectangle.
 */
#include "screens/ScreenServices.h"

#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "platform/audio/SoundManager.h"
#include "platform/host/HostClock.h"
#include "shop/CommodityManager.h"
#include "ui/PaneControllerWidget.h"
#include "ui/ParticleWidget.h"
#include "ui/Widget.h"

#include <atomic>
#include <cmath>
#include <fmt/format.h>

namespace {

// Not owned: whoever installs an object has to keep it alive while it is installed, and replace it
// here before destroying it.
std::atomic<ScreenServices*> installedScreenServices{nullptr};

} // namespace

ScreenServices* ScreenServices::instance()
{
    return installedScreenServices.load(std::memory_order_acquire);
}

void ScreenServices::setInstance(ScreenServices* services)
{
    // The release store pairs with the acquire load in instance(): a thread that sees the new
    // pointer also sees what was written to the object before it was installed.
    installedScreenServices.store(services, std::memory_order_release);
    ModelServices::setInstance(services);
}

void ScreenServices::playSound(const std::string& name)
{
    ScreenServices* services = instance();
    SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr;
    if (sounds != nullptr)
        sounds->playSound(name, false);
}

void ScreenServices::playVoice(const std::string& name)
{
    ScreenServices* services = instance();
    SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr;
    if (sounds != nullptr)
        sounds->playVoice(name, false);
}

void ScreenServices::addMessage(const std::string& list, const std::string& text)
{
    ScreenServices* services = instance();
    MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr;
    if (messages != nullptr)
        messages->addMessage(list, text);
}

std::string ScreenServices::popMessage(const std::string& list)
{
    ScreenServices* services = instance();
    MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr;
    return messages != nullptr ? messages->popMessage(list) : std::string();
}

GameFlow* ScreenServices::gameFlow()
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getGameFlow() : nullptr;
}

Game* ScreenServices::currentGame()
{
    GameFlow* flow = gameFlow();
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

Config* ScreenServices::config()
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getConfig() : nullptr;
}

// Without services the key itself comes back, so a label shows its key rather than nothing.
std::string ScreenServices::text(const std::string& key)
{
    ScreenServices* services = instance();
    return services != nullptr ? services->localize(key) : key;
}

std::string ScreenServices::resolutionPath(const std::string& relative, int level)
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getResolutionPath(relative, level) : relative;
}

std::string ScreenServices::dataPath(const std::string& relative)
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getDataPath(relative) : relative;
}

Commodity* ScreenServices::commodity(const std::string& name)
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getCommodity(name) : nullptr;
}

int64_t ScreenServices::currentTime()
{
    ScreenServices* services = instance();
    return services != nullptr ? services->getCurrentTime() : HostClock::wallSeconds();
}

Widget* showStatusBarPane(Widget& screen, Game* game)
{
    Widget* bar = screen.findChild("status_bar", true);
    if (bar == nullptr || game == nullptr)
        return nullptr;
    // The bar is the pane controller, or holds it as its "controller".
    auto* controller = dynamic_cast<PaneControllerWidget*>(bar);
    // dynamic_cast passes null through, so a missing "controller" child and one of another class
    // both end in the null return below.
    if (controller == nullptr)
        controller = dynamic_cast<PaneControllerWidget*>(bar->findChild("controller", false));
    if (controller == nullptr)
        return nullptr;
    controller->showPane(game->getGameType(), std::string());
    return bar;
}

ParticleWidget* addPictureParticles(Widget& picture, const std::string& name, const std::string& file)
{
    // The picture becomes the owner through setOwnedByParent() and addChild(); the returned
    // pointer is for further set-up and must not be used once the picture has dropped the child.
    auto* particles = new ParticleWidget(name);
    particles->setFile(file);
    particles->setOwnedByParent(true);
    picture.addChild(particles, 0, true);
    particles->willAppear();
    particles->setPosition(picture.getPivot());
    return particles;
}

std::string screenRectText(const Widget& widget)
{
    ofRectangle bounds = widget.getBounds();
    Transform world = widget.getWorldMatrix();
    // Two opposite corners are mapped and the size is their difference, so a mirrored widget gives
    // a negative width or height, and a rotated one gives the span between those corners, not its
    // enclosing box.
    ofPoint a = world.applyToPoint(ofPoint(bounds.x, bounds.y));
    ofPoint b = world.applyToPoint(ofPoint(bounds.x + bounds.width, bounds.y + bounds.height));
    // Rounds to two decimals and lets {:g} drop trailing zeros: 12.3456 becomes "12.35" and 40.0
    // becomes "40". {:g} keeps six significant digits, so 12345.67 prints as "12345.7".
    auto number = [](float value) { return fmt::format("{:g}", std::round(value * 100.0f) / 100.0f); };
    return " screen=" + number(a.x) + "," + number(a.y) + "," + number(b.x - a.x) + "," + number(b.y - a.y);
}

std::shared_ptr<BonusPack> ScreenServices::bonusPack(const std::string& name)
{
    ScreenServices* services = instance();
    CommodityManager* registry = services != nullptr ? services->getCommodityManager() : nullptr;
    return registry != nullptr && !name.empty() ? registry->getBonusPack(name) : nullptr;
}
