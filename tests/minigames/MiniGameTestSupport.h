#pragma once

// The mini-game test bench: an application over the fixture packages
// "minigames/zuzaverur" (main_game_1 and zuzaverur over Fire, Water, Earth,
// Air; Steam = Fire + Water, the self-pair Water + Water = Sea, the
// two-result Earth + Fire = Lava, Ash, the adult Wine = Air + Earth, Cloud =
// Air + Steam, Glass = Ash + Fire, and "Void"), with a seeded run, a fixed
// clock, the events of the game recorded and its boxes recorded instead of
// shown.
#include "../menus/MenusTestSupport.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/ZuzavErur.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace minigametest {

inline std::string fixtureData()
{
    return BuildPaths::fixturesDir() + "/minigames/zuzaverur/data";
}

// Records boxes of a layout as "box LAYOUT|TEXT|TAG" and queues nothing.
class Services : public menustest::RecordingServices {
public:
    JMessageBox* showMessageBoxOfType(const std::string& layoutFile, DialogDelegate* /*delegate*/, uint64_t tag,
                                      const std::string& text, const std::string& firstCaption,
                                      const std::string& /*secondCaption*/) override
    {
        calls.push_back("box " + layoutFile + "|" + text + "|" + std::to_string(tag) + "|" + firstCaption);
        return nullptr;
    }
};

// "NAME DATA" of the events the game sends, in order.
class EventLog : public EventListener {
public:
    EventLog()
    {
        for (const char* name : {"e_start_mini_games", "e_finish_mini_games", "e_mt_slot_0", "e_mt_slot_1",
                                 "e_mt_slot_2", "e_mt_bonus_ele", "e_mt_changed_score", "e_mt_open_element",
                                 "event_gamecenter_report_score"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        Json* json = event.data.json();
        lines.push_back(event.name + " " + (json != nullptr ? json->toString("") : std::string()));
        return false;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    // The lines that start with the event name.
    std::vector<std::string> named(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.rfind(name + " ", 0) == 0)
                out.push_back(line.substr(name.size() + 1));
        }
        return out;
    }
    std::vector<std::string> lines;
};

class Bench {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit Bench(unsigned seed = 7, bool kidsSafe = false, const std::string& data = fixtureData())
        : previousOptions_(HostLoop::instance().options())
    {
        HostOptions options = previousOptions_;
        options.seedGiven = true;
        options.seed = seed;
        HostLoop::instance().setOptions(options);
        GameClock::fix(1700000000);
        env.makeCurrentGame(data, "main_game_1");
        if (kidsSafe) {
            env.application().getConfig()->setBool("options_kids_safe", true);
            flow().applyKidsSafe();
        }
        game = std::make_unique<ZuzavErur>();
    }
    ~Bench()
    {
        game.reset();
        GameClock::release();
        HostLoop::instance().setOptions(previousOptions_);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    GameFlow& flow() { return *env.application().getGameFlow(); }
    Game* package() { return flow().getGame("zuzaverur"); }

    // Appears and runs the first update; the tutorial's first step is marked
    // done unless `withTutorial`.
    void start(bool withTutorial = false, const std::string* record = nullptr)
    {
        game->willAppear();
        // Making the package current reads its save file again: the record
        // goes in afterwards.
        if (record != nullptr)
            package()->StringStringProperty::set("userData", *record);
        frame();
        if (!withTutorial && game->getTutorial().isActive()) {
            for (int i = 0; i < 3; ++i)
                game->onTouchUp(1, 1);
        }
    }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            game->update(JTime::fromSeconds(kDt));
    }
    void seconds(float s) { frame(static_cast<int>(s / kDt + 0.5f)); }
    // Starts with a saved record as the package's "userData".
    void startWith(const std::string& record, bool withTutorial = false)
    {
        start(withTutorial, &record);
    }
    std::string userData() { return package()->StringStringProperty::getString("userData"); }

    ScreensEnvironment env;
    Services services;
    EventLog events;
    std::unique_ptr<ZuzavErur> game;

private:
    HostOptions previousOptions_;
};

// A saved record of a 6 × 7 board: `cells` maps "row,column" items to names
// (row 0 on top), `flags` likewise; other keys as given.
inline std::string boardRecord(const std::vector<std::pair<int, std::string>>& cells,
                               const std::string& extra = std::string(), int width = 6, int height = 7)
{
    std::vector<std::string> items(static_cast<size_t>(width * height));
    for (const auto& [index, name] : cells)
        items[static_cast<size_t>(index)] = name;
    std::string contents;
    for (size_t i = 0; i < items.size(); ++i)
        contents += (i > 0 ? "`" : "") + items[i];
    return "version = 1.6; level = 1; gridWidth = " + std::to_string(width) +
           "; gridHeight = " + std::to_string(height) + "; contents = " + contents +
           "; foundElts = Air`Earth`Fire`Water; tutorial = startup; " + extra;
}

// The index of cell (row, column) in a 6-wide record.
constexpr int cell(int row, int column)
{
    return row * 6 + column;
}

} // namespace minigametest
