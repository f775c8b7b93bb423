#pragma once

// The direct-match test bench: a `Zarovuda` under a root widget that also
// holds the Label "tutorial", over the fixture packages "minigames/zarovuda"
// (main_game_1 and zarovuda over Fire, Water, Earth, Air; Steam = Fire +
// Water, the self-pair Water + Water = Sea, the two-result Earth + Fire =
// Lava, Ash, the three-result Earth + Water = Sand, Stone, Dust, the adult
// Wine = Air + Earth, Cloud = Air + Steam, Glass = Ash + Fire, Rain = Cloud +
// Sea, Salt = Sea + Stone, "Void", the unusable "Odd=One" and Pebble001…110
// that react with nothing). A seeded run, a
// fixed clock, the sounds and events traced, boxes recorded, and a stand-in
// for the layout's animations that answers the tutorial's requests when asked.
#include "../menus/MenusTestSupport.h"
#include "MiniGameTestSupport.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "graphics/graphic/Effector.h"
#include "minigames/Zarovuda.h"
#include "minigames/directmatch/FieldAction.h"
#include "minigames/directmatch/RenderedMatch2Element.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "platform/audio/SoundFactory.h"
#include "platform/audio/SoundManager.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostOptions.h"
#include "support/BuildPaths.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace directmatchtest {

using zo_directmatch::LayoutMatchDirect;
using zo_directmatch::RenderedMatch2Element;
using Cell = zo_directmatch::rules::Cell;

inline std::string fixtureData()
{
    return BuildPaths::fixturesDir() + "/minigames/zarovuda/data";
}

// The layout's side of the tutorial: each request is answered by `answer`,
// the auto-hide by `autoHide`; until then nothing comes back.
class Layout : public EventListener {
public:
    Layout()
    {
        for (const char* name : {"e_bj_hide_tool_bar", "e_bj_show_tool_bar", "e_bj_show_tutorial",
                                 "e_bj_hide_tutorial", "e_bj_auto_hide_tutorial", "e_bj_hud_hidden",
                                 "e_bj_hud_showed", "e_bj_tutorial_showed", "e_bj_tutorial_hidden"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        log.push_back(event.name);
        if (event.name == "e_bj_hide_tool_bar")
            pending.push_back("e_bj_hud_hidden");
        else if (event.name == "e_bj_show_tool_bar")
            pending.push_back("e_bj_hud_showed");
        else if (event.name == "e_bj_show_tutorial")
            pending.push_back("e_bj_tutorial_showed");
        else if (event.name == "e_bj_hide_tutorial")
            pending.push_back("e_bj_tutorial_hidden");
        else if (event.name == "e_bj_auto_hide_tutorial")
            autoHides.push_back("e_bj_tutorial_hidden");
        return false;
    }
    // Sends the waiting answers (and those they cause) until none is left.
    void answer()
    {
        while (!pending.empty()) {
            const std::string name = pending.front();
            pending.pop_front();
            sendNamedEvent(name);
        }
    }
    // Lets every auto-hiding step go, answering everything.
    void autoHide()
    {
        answer();
        while (!autoHides.empty()) {
            autoHides.pop_front();
            sendNamedEvent("e_bj_tutorial_hidden");
            answer();
        }
    }
    std::vector<std::string> log;
    std::deque<std::string> pending;
    std::deque<std::string> autoHides;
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
        HostClock::setFixedStep(1000.0 / 60.0);
        GameClock::fix(1700000000);
        env.makeCurrentGame(data, "main_game_1");
        if (kidsSafe) {
            env.application().getConfig()->setBool("options_kids_safe", true);
            env.application().getGameFlow()->applyKidsSafe();
        }
        SoundFactory::setInstance(new audiotest::FakeFactory);
        std::string list = "<Sounds>";
        for (const char* name : {"no", "new_element", "old_element", "hint", "click", "element_click"}) {
            env.dir().write(std::string("sounds/") + name + ".wav", "RIFF");
            list += std::string("<Sound name=\"") + name + "\" preload=\"1\">" + name + ".wav</Sound>";
        }
        env.dir().write("sounds/sounds.xml", list + "</Sounds>");
        env.application().getSoundManager()->load(env.dir().file("sounds/sounds.xml"));
        Trace::open(env.dir().file("trace.txt"));
        Trace::observeEventsAndCommands();
        label = std::make_unique<Label>();
        label->setName("tutorial");
        root.addChild(label.get(), 0, false);
        game = std::make_unique<Zarovuda>();
        root.addChild(game.get(), 1, false);
    }
    ~Bench()
    {
        game.reset();
        label.reset();
        Trace::close();
        env.application().getSoundManager()->clear();
        SoundFactory::setInstance(nullptr);
        GameClock::release();
        HostClock::useRealTime();
        HostLoop::instance().setOptions(previousOptions_);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    GameFlow& flow() { return *env.application().getGameFlow(); }
    Game* package() { return flow().getGame("zarovuda"); }

    // Appears (with `record` as the package's "userData" when given) and runs
    // the first update. Unless `withTutorial`, the record marks every tutorial
    // step done, and a fresh start gets one that does.
    void start(const std::string* record = nullptr)
    {
        game->willAppear();
        if (record != nullptr)
            package()->StringStringProperty::set("userData", *record);
        game->didAppear();
        frame();
    }
    void startWith(const std::string& record) { start(&record); }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            HostClock::advance();
            game->update(JTime::fromSeconds(kDt));
        }
    }
    void seconds(float s) { frame(static_cast<int>(s / kDt + 0.5f)); }
    // Frames until nothing falls and no action runs (at most `limit` seconds).
    void settle(float limit = 30.0f)
    {
        for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
            if (!game->isAnythingFalling() && game->getFieldActions().empty() && game->getShuffleActions().empty())
                return;
            frame();
        }
    }
    std::string userData() { return package()->StringStringProperty::getString("userData"); }
    // Trace lines of a kind ("sound", "event"), without the kind.
    std::vector<std::string> trace(const std::string& kind)
    {
        std::ifstream in(env.dir().file("trace.txt"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(kind + " ", 0) == 0)
                out.push_back(line.substr(kind.size() + 1));
        }
        return out;
    }
    void clearTrace()
    {
        Trace::close();
        Trace::open(env.dir().file("trace.txt"));
    }
    // The element name in a resting cell; "" for none.
    std::string at(int c, int r)
    {
        RenderedMatch2Element* tile = game->restingGrid().get(c, r);
        return tile != nullptr ? tile->getElementName() : std::string();
    }

    ScreensEnvironment env;
    minigametest::Services services;
    Layout layout;
    Widget root;
    std::unique_ptr<Label> label;
    std::unique_ptr<Zarovuda> game;

private:
    HostOptions previousOptions_;
};

// A saved record of the 6 × 7 field, column by column from the top, with the
// opened list and every tutorial step done unless `tutorialDone` is false.
inline std::string record(const std::vector<std::string>& cells, const std::string& opened,
                          bool tutorialDone = true, int level = 0, int score = 0)
{
    std::string field;
    for (size_t i = 0; i < cells.size(); ++i)
        field += (i > 0 ? "," : "") + cells[i];
    std::string text = "version = 1.0;score = " + std::to_string(score) + ";level = " + std::to_string(level) +
                       ";openedElements = " + opened + ";fieldContents = " + field + ";";
    for (const char* step : {"startup", "match", "nomatch", "new_element", "chain", "rockz"})
        text += std::string("tutorial_") + step + " = " + (tutorialDone ? "1" : "0") + ";";
    return text;
}

// 42 cells filled column by column with a repeating pattern of names that do
// not react with each other, then the given cells ([column][row]) overridden.
struct FieldBuilder {
    std::vector<std::string> cells = std::vector<std::string>(42, "Lava");
    FieldBuilder& put(int c, int r, const std::string& name)
    {
        cells[static_cast<size_t>(c * 7 + r)] = name;
        return *this;
    }
};

} // namespace directmatchtest
