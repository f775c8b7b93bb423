#pragma once

#include "core/EventValue.h"
#include "ui/WidgetServices.h"

#include <cstdint>
#include <optional>
#include <string>

class DialogDelegate;
class GameFlow;
class JMessageBox;
class SchedulerTime;

// What the game model asks of the running program above it, answered by the
// program, which installs one object of this kind (or of a table that extends
// it). Every member has a safe answer without a program. Main thread only.
class ModelServices : public WidgetServices {
public:
    // ---- the game

    // The game flow with its current game; null without a program.
    virtual GameFlow* getGameFlow() const { return nullptr; }

    // ---- time and files

    // The program's time of the current frame, in whole seconds; none without
    // a program.
    virtual std::optional<int64_t> getFrameTime() const { return std::nullopt; }
    // The program's timers (the light runs on them); null without a program.
    virtual SchedulerTime* getScheduler() const { return nullptr; }
    // The path of a file of the game's data; empty without a program.
    virtual std::string getGameDataPath(const std::string& /*relative*/) const { return std::string(); }
    // The path of a file of the player's documents (saves, the registry of
    // discovered elements); empty without a program.
    virtual std::string getSaveFilePath(const std::string& /*name*/) const { return std::string(); }

    // ---- goods, by name ("mana", "hint1", ...): what hints, ghost purchases
    // and episode rewards spend and give

    // Whether the good exists; false without a program.
    virtual bool hasGood(const std::string& /*name*/) const { return false; }
    // The amount of the good; 0 when it does not exist.
    virtual uint64_t getGoodAmount(const std::string& /*name*/) const { return 0; }
    // Adds to the good (bought with money when `paid`); nothing when it does not exist.
    virtual void addGood(const std::string& /*name*/, uint64_t /*amount*/, bool /*paid*/) {}
    // Takes from the good; nothing when it does not exist.
    virtual void consumeGood(const std::string& /*name*/, uint64_t /*amount*/) {}
    // The good as the data of an event (the goods' own object); none without it.
    virtual EventValue getGoodEventValue(const std::string& /*name*/) const { return EventValue(); }

    // ---- screens, message boxes and notices

    // Switches to the named screen with the parameter; nothing without a program.
    virtual void changeLayout(const std::string& /*name*/, const std::string& /*param*/) {}
    // (Message boxes: showMessageBox of the toolkit's table.)
    // Marks the package's first showing of the planet when its episode asks
    // for one; nothing without a program.
    virtual void postFirstShowPlanet(const std::string& /*package*/) {}
    // Posts the social networks' completion action of a package ("episode",
    // "puzzle" or "quest" and its Open Graph id); nothing without a program.
    virtual void postCompletion(const std::string& /*objectType*/, const std::string& /*objectId*/) {}
    // Adds a notice to the notification log: the message key (its first "%s"
    // takes the localised value) with the icon. Nothing without a log.
    virtual void addNotification(const std::string& /*messageKey*/, const std::string& /*value*/,
                                 const std::string& /*icon*/)
    {
    }
    // Offers the fullscreen promotion's next ready box at once (a completed
    // quest shows it); nothing when none is ready or without a program.
    virtual void showFullscreenPromo() {}

    // The installed object (not owned); null before one is installed.
    // Installing it installs it as the layers' below too.
    static ModelServices* instance();
    static void setInstance(ModelServices* services);
};
