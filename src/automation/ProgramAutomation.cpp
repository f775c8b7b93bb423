/*
 * Answers the host loop's questions about the running game, hands it input, and plays a script or
 * the automatic player one step at a time. loadScript has to succeed before a script can play: it
 * parses the file, registers the commands and conditions that need the game's own objects, then
 * creates the player. stepScript advances the automatic player first and the script second. Input
 * that arrives before set-up is complete is dropped, not kept for later. The automatic player's
 * progress lives in a few flags that stepAutoplay reads and moves forward.
 */
#include "automation/ProgramAutomation.h"

#include "ads/PromoManager.h"

#include "ui/Layout.h"

#include "application/Application.h"
#include "application/zoAutoPlayGame.h"
#include "application/ZOApp.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/WriteRegistry.h"
#include "automation/ScreenDump.h"
#include "automation/ScriptDevice.h"
#include "automation/ScriptDialogs.h"
#include "automation/ScriptReact.h"
#include "ofAppiPhoneWindow.h"
#include "platform/host/HostFiles.h"
#include "planet/PlanetLogic.h"
#include "planet/PlanetMissionMng.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostTools.h"
#include "platform/host/HostWebView.h"
#include "platform/ios/IOSWikipediaView.h"
#include "platform/ios/WaitScreen.h"
#include "shop/CommodityManager.h"
#include "shop/InAppManager.h"
#include "social/FBUserIdSaver.h"
#include "social/SocialManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"
#include "ui/WidgetDump.h"

#include <string>
#include <vector>

// The cast gives null both when no app is set and when the app is of another class, so callers
// have to test the result.
ZOApp* ProgramAutomation::zoApp()
{
    return dynamic_cast<ZOApp*>(ofGetAppPtr());
}

// Null at two levels: there may be no app, or the app may not hold its Application yet.
Application* ProgramAutomation::application()
{
    ZOApp* app = zoApp();
    return app != nullptr ? app->getApplication() : nullptr;
}

// An empty path is a success that leaves no player, so hasScript() then depends on the automatic
// player alone. A file that fails to load also leaves no player, because the old one is dropped
// before the parse.
bool ProgramAutomation::loadScript(const std::string& path, std::string& error)
{
    ScriptReact::install();
    ScriptDialogs::install();
    ScriptDevice::install();
    // Has to go before script_ is loaded again: the player was built over script_, whose commands
    // the load clears and refills.
    player_.reset();
    if (path.empty())
        return true;
    if (!script_.load(path, error))
        return false;
    // The handler reads args[0] without a check because the parser accepts "dump" with exactly one
    // argument. A false return comes with the reason in `message`.
    ScriptPlayer::registerCommand("dump", [](const ScriptCommand& command, std::string& message) {
        Application* app = application();
        ofAppiPhoneWindow* window = ofxiPhoneGetOFWindow();
        if (app == nullptr) {
            message = "there is no application to dump";
            return false;
        }
        std::string sections = dumpSwitcherSection(*app);
        sections += dumpLayoutsSection(*app);
        sections += ScriptDialogs::dumpLine(*app->getDialogManager()) + "\n";
        sections += dumpHostSection();
        sections += app->getCommodityManager()->dumpSection();
        // The planet's model and missions, only when they exist already.
        if (PlanetLogic* planet = PlanetLogic::peek())
            sections += planet->dumpSection();
        if (PlanetMissionMng* missions = PlanetMissionMng::peek())
            sections += missions->dumpSection();
        if (InAppManager* purchases = app->getInAppManager())
            sections += purchases->dumpSection();
        if (PromoManager* promotions = PromoManager::peek())
            sections += promotions->dumpSection();
        // The stores that write a documents file whole.
        const std::vector<std::string> stores = WriteRegistry::names();
        sections += "writes stores=" + std::to_string(stores.size()) + "\n";
        for (const std::string& store : stores)
            sections += "  store " + store + "\n";
        if (Layout* current = app->getCurrentLayout())
            current->dumpState(sections);
        sections += dumpScreenSections(*app);
        // The sections gathered so far go in as one text beside the overlay tree. Without a window
        // the frame number is given as 0 and the dump is still written.
        std::string text = dumpDocument(window != nullptr ? window->getFrameNum() : 0, app->getOverlayRoot(), sections);
        return HostFiles::writeAtomic(command.args[0], text, &message, 0644);
    });
    // A push message as the platform hands it in (one payload a frame), or a push token.
    ScriptPlayer::registerCommand("push", [](const ScriptCommand& command, std::string& message) {
        ZOApp* app = zoApp();
        if (app == nullptr) {
            message = "there is no application to push to";
            return false;
        }
        // The parser fills args only for the token form; a JSON payload leaves them empty and
        // travels in `rest`. "push token -" arrives here as an empty token.
        if (!command.args.empty() && command.args[0] == "token") {
            app->deviceTokenReceived(command.args.size() > 1 ? command.args[1] : std::string());
            return true;
        }
        // The parser has only seen that the payload starts with '{'. Parsing it here turns
        // malformed JSON into a script error with a reason, before anything is queued.
        Json check(command.rest);
        if (check.errorDescription() != nullptr) {
            message = std::string("bad JSON: ") + check.errorDescription();
            return false;
        }
        app->queueRemoteNotification(command.rest);
        return true;
    });
    // A statistics event of the script's own, through the generic statistics event.
    ScriptPlayer::registerCommand("stat", [](const ScriptCommand& command, std::string&) {
        // The amount is sent as text, just as it was written in the script; without one the second
        // value is an empty EventValue. The parser has made sure that the name is there.
        const std::string& name = command.args[0];
        if (command.args.size() > 1)
            sendNamedEvent(kEventCommonSendStatCstring, EventValue(name.c_str()), EventValue(command.args[1].c_str()));
        else
            sendNamedEvent(kEventCommonSendStatCstring, EventValue(name.c_str()), EventValue());
        return true;
    });
    // Every desktop tool the game started has ended and its exit was handled.
    ScriptPlayer::registerCondition("tools", [](std::string& seen) {
        // A condition returns true once it holds; otherwise it describes in `seen` what it is
        // still waiting for, here the names of the running tools.
        std::vector<std::string> running = HostTools::running();
        if (running.empty())
            return true;
        seen = "tools still running:";
        for (const std::string& name : running)
            seen += " " + name;
        return false;
    });
    // The social requests have ended, with the sign-in's own follow-ups (the
    // user id, the token exchange) that go on after its request, or the one
    // running waits for the player's answer over the game (the tweet composer).
    ScriptPlayer::registerCondition("social", [](std::string& seen) {
        if (HostOverlay::instance().topModal() != nullptr)
            return true;
        if (!SocialManager::instance().isBusy() && FBUserIdSaver::waiting() == 0)
            return true;
        seen = "a social request still runs";
        return false;
    });
    // No web panel is loading its page: each one up shows its page (in the
    // panel or the browser) or is closing. The web engine's work runs meanwhile.
    ScriptPlayer::registerCondition("web", [](std::string& seen) {
        // Runs before the panels are looked at, so that a page can go on loading while the script
        // does nothing but wait.
        HostWebView::pumpEvents();
        for (const auto& item : HostOverlay::instance().items()) {
            // Items of other kinds, such as an alert, give null here and do not hold the script
            // up.
            const auto* panel = dynamic_cast<const IOSWikipediaView*>(item.get());
            if (panel != nullptr && !panel->isFinished() && panel->state() == IOSWikipediaView::State::Loading) {
                seen = "a web panel is still loading its page";
                return false;
            }
        }
        return true;
    });
    // No cloud transfer runs: the wait screen that covers each one is gone.
    ScriptPlayer::registerCondition("cloud", [](std::string& seen) {
        if (WaitScreen::instance() == nullptr)
            return true;
        seen = "a cloud transfer still runs";
        return false;
    });
    // Created last, so hasScript() reports a script only after the load and the registrations are
    // done.
    player_ = std::make_unique<ScriptPlayer>(script_, loop_);
    return true;
}

// Stricter than the input methods below: the set-up queue must be empty too, not just set-up
// complete. While the app's set-up still runs, its Application is not asked for at all.
bool ProgramAutomation::applicationReady()
{
    ZOApp* app = zoApp();
    if (app == nullptr || app->isSetupRunning())
        return false;
    Application* running = app->getApplication();
    return running != nullptr && running->isSetupComplete() && running->isSetupQueueEmpty();
}

void ProgramAutomation::finishSetup()
{
    if (ZOApp* app = zoApp())
        app->finishSetup();
}

// A back key during set-up is ignored, and so are the other inputs below, which make the same two
// checks in the same order.
void ProgramAutomation::backKey()
{
    ZOApp* app = zoApp();
    if (app == nullptr || app->isSetupRunning())
        return;
    Application* running = app->getApplication();
    if (running != nullptr && running->isSetupComplete())
        running->handleBack();
}

void ProgramAutomation::keyPressed(int key)
{
    ZOApp* app = zoApp();
    if (app == nullptr || app->isSetupRunning())
        return;
    Application* running = app->getApplication();
    if (running == nullptr || !running->isSetupComplete())
        return;
    if (Layout* screen = running->getCurrentLayout())
        screen->keyPressed(key);
}

// With a retina scale of 2, a pointer at 100,50 points is at 200,100 pixels, and that pixel
// position is what the screen scaler turns into design units.
void ProgramAutomation::hover(float pointsX, float pointsY, float retinaScale)
{
    ZOApp* app = zoApp();
    if (app == nullptr || app->isSetupRunning())
        return;
    Application* running = app->getApplication();
    if (running == nullptr || !running->isSetupComplete())
        return;
    // Points to pixels, as the touch manager does, then pixels to design units.
    running->touchHover(ScreenScaler::instance().screenToDesign(ofPoint(pointsX * retinaScale, pointsY * retinaScale)));
}

// Takes design units already, so unlike hover it needs no scale and no conversion.
void ProgramAutomation::wheel(float designX, float designY)
{
    ZOApp* app = zoApp();
    if (app == nullptr || app->isSetupRunning())
        return;
    Application* running = app->getApplication();
    if (running != nullptr && running->isSetupComplete())
        running->scrollWheel(ofPoint(designX, designY));
}

// The scaler's call maps rectangles, so the point goes in as one of zero size and only its corner
// is used. A corner at pixel 300 with a retina scale of 2 gives 150 points. The scale must not be
// zero.
ofPoint ProgramAutomation::designPointToHostPoints(float designX, float designY, float retinaScale)
{
    ofRectangle pixels = ScreenScaler::instance().designRectToScreen(ofRectangle(designX, designY, 0.0f, 0.0f));
    return ofPoint(pixels.x / retinaScale, pixels.y / retinaScale);
}

ofPoint ProgramAutomation::designToHostPoints(float designX, float designY, float retinaScale)
{
    return designPointToHostPoints(designX, designY, retinaScale);
}

// Gives an empty name when there is no application or no current layout, which stepAutoplay then
// treats as not being on the main menu.
std::string ProgramAutomation::currentScreenName()
{
    Application* running = application();
    Layout* layout = running != nullptr ? running->getCurrentLayout() : nullptr;
    return layout != nullptr ? layout->getLayoutName() : std::string();
}

// Goes one way through three stages: waiting for the main menu, running, done. Nothing moves until
// applicationReady() holds, and once done it answers Continue on later steps, so Quit is returned
// at most once.
HostAutomation::Outcome ProgramAutomation::stepAutoplay()
{
    if (!autoplay_ || autoplayDone_ || !applicationReady())
        return Outcome::Continue;
    if (!autoplayStarted_) {
        if (currentScreenName() != "MainMenu")
            return Outcome::Continue;
        // Set before the start and followed by a return, so the test for having stopped is first
        // made on a later step.
        autoplayStarted_ = true;
        zoAutoPlayGame::start();
        return Outcome::Continue;
    }
    // Both are needed to finish: the player may stop on another screen, and the run then goes on
    // until the main menu shows again.
    if (zoAutoPlayGame::instance().isRunning() || currentScreenName() != "MainMenu")
        return Outcome::Continue;
    autoplayDone_ = true;
    return autoplayQuits_ ? Outcome::Quit : Outcome::Continue;
}

// Only records the wish; the player itself starts from stepAutoplay. The pace is changed just for
// a run that quits by itself, so a watched run keeps the pace it had.
void ProgramAutomation::setAutoplay(bool quitWhenDone)
{
    autoplay_ = true;
    autoplayQuits_ = quitWhenDone;
    if (quitWhenDone)
        zoAutoPlayGame::setPace(kUnwatchedPace);
}

// Stays false while the player is still running, even if a failure text is already set.
bool ProgramAutomation::isAutoplayFailed() const
{
    return autoplayDone_ && !zoAutoPlayGame::instance().getFailure().empty();
}

HostAutomation::Outcome ProgramAutomation::stepScript(std::string& error)
{
    // A Quit from the automatic player ends the run before the script's step, even if script
    // commands remain.
    if (stepAutoplay() == Outcome::Quit)
        return Outcome::Quit;
    if (!player_)
        return Outcome::Continue;
    switch (player_->step(error)) {
    case ScriptPlayer::Outcome::Failed: return Outcome::Failed;
    case ScriptPlayer::Outcome::Quit: return Outcome::Quit;
    case ScriptPlayer::Outcome::Continue: break;
    }
    return Outcome::Continue;
}

void ProgramAutomation::attachOverlay(const std::string& file)
{
    Application* app = application();
    if (app == nullptr)
        return;
    // No pointer is kept here, so the widget is marked as owned by its parent before it is added
    // to the overlay root.
    auto* overlay = new Widget;
    overlay->setOwnedByParent(true);
    overlay->loadXmlFile(file);
    app->getOverlayRoot().addChild(overlay, 0, true);
    // Called by hand, in this order and after loading and adding, so the widget is complete and in
    // the tree when it is told that it appears.
    overlay->willAppear();
    overlay->didAppear();
}

void ProgramAutomation::releaseScriptObjects()
{
    ScriptDialogs::instance().releaseAll();
}
