#pragma once

#include "model/ModelServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AchievementsMng;
class AutoAction;
class BonusPack;
class CloudManager;
class Dialog;
class FeaturedManager;
class Commodity;
class CommodityManager;
class Config;
class InAppManager;
class DialogDelegate;
class Game;
class JMessageBox;
class Widget;
class GameFlow;
class MessageQueue;
class Networking;
class RemoteNotificationManager;
class NotificationMng;
class SoundManager;
class StatisticsManager;
class UniverseManager;

// What the game's features (screens, shop, bonuses, menus and the rest) ask of
// the running program beyond the layers below: the screen switch, goods and
// their clock, offer timers, data paths, message boxes and texts. Every answer
// may be null.
class ScreenServices : public ModelServices {
public:
    virtual NotificationMng* getNotificationMng() const { return nullptr; }
    // The path of a file of the documents folder; empty without a program.
    virtual std::string getDocumentsPath(const std::string& /*relative*/) const { return {}; }
    // The server client; null without a program.
    virtual Networking* getNetworking() const { return nullptr; }
    // The push message manager; null before its set-up step or without push messages.
    virtual RemoteNotificationManager* getRemoteNotificationManager() const { return nullptr; }
    // The statistics queue; null before its set-up step.
    virtual StatisticsManager* getStatistics() const { return nullptr; }
    // Runs one of the program's own command words directly (not dispatched).
    virtual bool runProgramCommand(const std::string& /*word*/, const std::vector<std::string>& /*params*/)
    {
        return false;
    }
    // Opens the encyclopedia link of a text key.
    virtual void openWikipediaLink(const std::string& /*key*/) {}
    // The amount of a good; 0 when the good does not exist.
    virtual int64_t getCommodityAmount(const std::string& /*name*/) const { return 0; }
    // Queues a box of the caller's that writes its own texts; null without a program.
    virtual JMessageBox* queueOwnMessageBox(JMessageBox* /*box*/, DialogDelegate* /*delegate*/, uint64_t /*tag*/)
    {
        return nullptr;
    }
    // The good registered under the name; null when there is none.
    virtual Commodity* getCommodity(const std::string& /*name*/) const { return nullptr; }
    // The registry of goods and bonus packs; null without a program.
    virtual CommodityManager* getCommodityManager() const { return nullptr; }
    // Queues a box with the program's texts and buttons: a second caption
    // shows "left" and "right", one only "middle"; an empty text leaves the
    // message. Null (nothing queued) without a program.
    virtual JMessageBox* fillMessageBox(JMessageBox* /*box*/, DialogDelegate* /*delegate*/, uint64_t /*tag*/,
                                        const std::string& /*text*/, const std::string& /*firstCaption*/,
                                        const std::string& /*secondCaption*/)
    {
        return nullptr;
    }

    // Queues a box of another message-box layout file (a name below the aspect
    // folder) with the program's texts and buttons as fillMessageBox does; null
    // (nothing queued) without a program.
    virtual JMessageBox* showMessageBoxOfType(const std::string& /*layoutFile*/, DialogDelegate* /*delegate*/,
                                              uint64_t /*tag*/, const std::string& /*text*/,
                                              const std::string& /*firstCaption*/,
                                              const std::string& /*secondCaption*/)
    {
        return nullptr;
    }

    // Queues a program message box over every screen that belongs to no
    // screen (texts and captions as fillMessageBox); null without a program.
    virtual JMessageBox* showMessageBoxNoParent(DialogDelegate* /*delegate*/, uint64_t /*tag*/,
                                                const std::string& /*text*/, const std::string& /*firstCaption*/,
                                                const std::string& /*secondCaption*/)
    {
        return nullptr;
    }

    // Saves and the cloud. The archive of the named documents files (text files
    // with `withText`, their secrets left out); empty when nothing was packed.
    virtual std::string packSaveFiles(const std::vector<std::string>& /*names*/, bool /*withText*/) { return {}; }
    // Replaces the saves by the archive's entries, all or none, and converts
    // them; false (nothing written) for an archive that is refused.
    virtual bool unpackSaveArchive(const std::string& /*archive*/) { return false; }
    // Back to the main menu with nothing of the old screens kept.
    virtual void resetToMainMenu() {}
    // After the saves were replaced: the achievements reload and announce the
    // unlocked ones again.
    virtual void announceDoneAchievements() {}
    // Queues a dialog of the caller's with the program's dialog layout; nothing
    // without a program.
    virtual void queueDialog(Dialog* /*dialog*/, DialogDelegate* /*delegate*/, uint64_t /*tag*/) {}
    // The cloud save; null before the set-up step that creates it.
    virtual CloudManager* getCloudManager() const { return nullptr; }
    // The games showcase; null before the set-up step that loads it.
    virtual UniverseManager* getUniverseManager() const { return nullptr; }

    // The store purchases; null before the set-up step that creates them.
    virtual InAppManager* getInAppManager() const { return nullptr; }
    // The player's achievements; null before the set-up step that creates them.
    virtual AchievementsMng* getAchievementsMng() const { return nullptr; }
    // The timed actions; null before the set-up step that creates them.
    virtual AutoAction* getAutoAction() const { return nullptr; }
    // The featured banners; null before the set-up step that loads them.
    virtual FeaturedManager* getFeaturedManager() const { return nullptr; }
    // The modal wait indicator of a long step (a store purchase); nothing without one.
    virtual void showWaitScreen() {}
    virtual void hideWaitScreen() {}

    // Language and hidden actions.
    // Loads the texts, quotes and fonts of the configured language again
    // (behind the wait screen when asked); nothing without a program.
    virtual void reloadLanguage(bool /*withWaitScreen*/) {}
    // Hands two different pin-code entries (digits in entry order) to the
    // program's debug actions; nothing without a program.
    virtual void checkPinCodeCheat(const std::vector<int>& /*first*/, const std::vector<int>& /*confirmation*/) {}

    // How the program was launched: 1 by a push message, 2 by a local
    // notification, 0 otherwise.
    virtual int getLaunchSource() const { return 0; }

    // Seconds until the running timed offer ends; 0 while none runs.
    virtual int64_t getOfferSecondsLeft() const { return 0; }
    // Seconds until the earliest store sale ends; 0 while none runs.
    virtual int64_t getSaleSecondsLeft() const { return 0; }

    // Appends the screen name to the screen switcher's back history unless the
    // history already ends with it; nothing without a program.
    virtual void pushBackHistory(const std::string& /*name*/) {}
    // Goes back from the screen `name` to the one before it in the back
    // history, also when a screen reached from it meanwhile is shown (the
    // bank opened over it): that one goes with it. Nothing without a program.
    virtual void goBackFrom(const std::string& /*name*/, const std::string& /*param*/) {}

    // The installed object (not owned); null before one is installed.
    // Installing it installs it as the layers' below too.
    static ScreenServices* instance();
    static void setInstance(ScreenServices* services);

    // Conveniences over the installed services (each does nothing without them).
    static void playSound(const std::string& name);
    static void playVoice(const std::string& name);
    static void addMessage(const std::string& list, const std::string& text);
    static std::string popMessage(const std::string& list);
    static GameFlow* gameFlow();
    // The game flow's current game; null without one.
    static Game* currentGame();
    static Config* config();
    static std::string text(const std::string& key);
    // The relative path itself without services.
    static std::string resolutionPath(const std::string& relative, int level);
    static std::string dataPath(const std::string& relative);
    static Commodity* commodity(const std::string& name);
    // The bonus pack registered under the name; null for an empty name or none.
    static std::shared_ptr<BonusPack> bonusPack(const std::string& name);
    // The wall clock without services.
    static int64_t currentTime();
};

class ParticleWidget;

// Shows the package's pane of the screen's "status_bar" (by the package's game
// type), when both exist: the bar is a pane controller or holds one named
// "controller". The bar, or null.
Widget* showStatusBarPane(Widget& screen, Game* game);

// A particle effect of the file, named `name`, at the picture's pivot, owned
// by the picture.
ParticleWidget* addPictureParticles(Widget& picture, const std::string& name, const std::string& file);

// " screen=x,y,w,h": the widget's bounds through its world matrix, for dumps.
std::string screenRectText(const Widget& widget);
