// Loading a generated package (2,000 elements, 10,000 reactions, in XML and CSV)
// and its game file, looking pairs up in reaction lists of growing size, the
// game flow's frame and reaction over that package, its frame with an episode
// script of open conditions, and the light's countdown.
#include "../../tests/support/NullDevice.cpp"
#include "../GeneratedPackage.h"

#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "model/LogicReactionList.h"
#include "model/conditions/ConditionClasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace generated_package;

// The generated game in a temporary folder, removed at exit; the benchmark
// device reads it by full path.
class GeneratedGame {
public:
    GeneratedGame()
    {
        char pattern[] = "/tmp/zemble-model-bench-XXXXXX";
        if (char* made = mkdtemp(pattern))
            root_ = made;
        Device::setInstance(new NullDevice);
        registerConditionClasses();

        generated_package::write(root_);
    }
    ~GeneratedGame()
    {
        Device::setInstance(nullptr);
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }

    std::string path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

const GeneratedGame& generatedGame()
{
    static GeneratedGame game;
    return game;
}

void BM_LoadEpisode(benchmark::State& state, const char* file)
{
    std::string path = generatedGame().path(file);
    LogicEpisode episode("bench");
    for (auto _ : state) {
        episode.load(path);
        benchmark::DoNotOptimize(episode.getReactionList().getReactionSet().size());
    }
    state.counters["reactions"] = static_cast<double>(episode.getReactionList().getReactionSet().size());
    state.counters["elements"] = static_cast<double>(episode.getElementList().getMap().size());
}
BENCHMARK_CAPTURE(BM_LoadEpisode, xml, "episode_xml.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadEpisode, csv, "episode_csv.xml")->Unit(benchmark::kMillisecond);

// The game file with both packages: their two episodes dominate.
void BM_LoadGameFile(benchmark::State& state)
{
    std::string path = generatedGame().path("zemble_orin.xml");
    LogicGame game;
    for (auto _ : state) {
        game.load(path);
        benchmark::DoNotOptimize(game.getFirstPackageName().size());
    }
}
BENCHMARK(BM_LoadGameFile)->Unit(benchmark::kMillisecond);

// A reaction list of `count` reactions read from a CSV file, with 4,096 pairs
// that hit (in the other order) and 4,096 that miss; built once per size. The
// names come from a pool as large as the list needs.
struct LookupList {
    LogicReactionList list;
    std::vector<ReactionSource> hits;
    std::vector<ReactionSource> misses;
};

const LookupList& lookupList(int count)
{
    static std::map<int, std::unique_ptr<LookupList>> built;
    std::unique_ptr<LookupList>& entry = built[count];
    if (entry)
        return *entry;
    entry = std::make_unique<LookupList>();
    const int pool = count < 10000 ? 2000 : 20000;
    std::vector<GeneratedReaction> reactions = generateReactions(count, pool, kSeed);
    std::string file = generatedGame().path("lookup_" + std::to_string(count) + ".csv");
    writeFile(file, reactionsCsv(reactions));
    entry->list.setCsv(true);
    entry->list.load(file);

    std::mt19937 random(kSeed + 1);
    std::uniform_int_distribution<int> pick(0, pool - 1);
    const LogicReactionList::ReactionSet& set = entry->list.getReactionSet();
    while (entry->hits.size() < 4096) {
        const GeneratedReaction& r = reactions[random() % reactions.size()];
        entry->hits.emplace_back(r.b, r.a);
    }
    while (entry->misses.size() < 4096) {
        ReactionSource key(elementName(pick(random)), elementName(pick(random)));
        if (set.find(key) == set.end())
            entry->misses.push_back(key);
    }
    return *entry;
}

// One lookup of a pair in a list of state.range(0) reactions: a hit when
// state.range(1) is 1, a miss when 0.
void BM_ReactionLookup(benchmark::State& state)
{
    const LookupList& lookup = lookupList(static_cast<int>(state.range(0)));
    const std::vector<ReactionSource>& keys = state.range(1) == 1 ? lookup.hits : lookup.misses;
    const LogicReactionList::ReactionSet& set = lookup.list.getReactionSet();
    size_t next = 0;
    size_t found = 0;
    for (auto _ : state) {
        found += set.find(keys[next]) != set.end() ? 1 : 0;
        next = (next + 1) & 4095;
    }
    benchmark::DoNotOptimize(found);
    state.counters["found_share"] = state.iterations() > 0 ? double(found) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_ReactionLookup)
    ->ArgNames({"reactions", "hit"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0});

// ---------------------------------------------------------------- package state

// A package loaded as a Game that saves into the temporary folder, with pairs
// to try: the generated package (2,000 elements, 10,000 reactions, CSV form)
// for 10,000, and one made of the lookup list and its pool of 20,000 elements
// for 100,000. Start elements are opened, and every fourth element besides: a
// player well into the package.
struct StatePackage {
    std::unique_ptr<LogicEpisode> episode;
    std::unique_ptr<Game> game;
    std::string savePath;
    std::vector<ReactionSource> misses; // 4,096 pairs without a reaction
    std::vector<ReactionSource> hits;   // 64 reactions of the package
};

Application& benchApplication()
{
    static Application* application = [] {
        auto* made = new Application;
        made->setDocumentsRoot(generatedGame().path(""));
        made->setDataRoot(generatedGame().path(""));
        made->createConfig();
        Application::setInstance(made);
        return made;
    }();
    return *application;
}

StatePackage& statePackage(int count)
{
    static std::map<int, std::unique_ptr<StatePackage>> built;
    std::unique_ptr<StatePackage>& entry = built[count];
    if (entry)
        return *entry;
    benchApplication();
    int pool = kElements;
    std::string file = "episode_csv.xml";
    std::string save = "csv.xml";
    if (count != kReactions) {
        lookupList(count); // writes its reactions file
        pool = 20000;
        std::string number = std::to_string(count);
        std::string elements = "<Elements>\n";
        for (int i = 0; i < pool; ++i)
            elements += "\t<Element group=\"g" + std::to_string(i % 40) + "\">" + elementName(i) + "</Element>\n";
        writeFile(generatedGame().path("state_elements_" + number + ".xml"), elements + "</Elements>\n");
        file = "state_" + number + ".xml";
        save = "state_" + number + "_save.xml";
        writeFile(generatedGame().path(file), "<Episode>\n\t<Elements>state_elements_" + number +
                                                  ".xml</Elements>\n\t<Reactions type=\"csv\">lookup_" + number +
                                                  ".csv</Reactions>\n\t<Save>" + save + "</Save>\n</Episode>\n");
    }

    entry = std::make_unique<StatePackage>();
    entry->episode = std::make_unique<LogicEpisode>("state");
    entry->episode->load(generatedGame().path(file));
    entry->game = std::make_unique<Game>();
    entry->game->init(entry->episode.get());
    entry->game->load(Game::LOAD_OPEN);
    for (int i = 0; i < pool; i += 4)
        entry->game->openElement(elementName(i), 0, false);
    entry->game->updateElementMarks();
    entry->savePath = benchApplication().getDocumentsPath(save);

    const LogicReactionList::ReactionSet& set = entry->episode->getReactionList().getReactionSet();
    std::mt19937 random(kSeed + 2);
    std::uniform_int_distribution<int> pick(0, pool - 1);
    while (entry->misses.size() < 4096) {
        ReactionSource key(elementName(pick(random)), elementName(pick(random)));
        if (set.find(key) == set.end())
            entry->misses.push_back(key);
    }
    for (const LogicReactionInfo& reaction : entry->game->getAvailableReactions()) {
        if (entry->hits.size() == 64)
            break;
        entry->hits.push_back(reaction.getSources());
    }
    return *entry;
}

// A reaction attempt of a pair without a reaction: the lookup alone, in a
// package of state.range(0) reactions.
void BM_GameReactMiss(benchmark::State& state)
{
    StatePackage& package = statePackage(static_cast<int>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        package.game->react(package.misses[next]);
        next = (next + 1) & 4095;
    }
    state.counters["available"] = static_cast<double>(package.game->getAvailableReactions().size());
    state.counters["made"] = static_cast<double>(package.game->getMadeReactions().size());
}
BENCHMARK(BM_GameReactMiss)->ArgName("reactions")->Arg(kReactions)->Arg(100000);

// One made reaction of the generated package: results opened, events, the
// whole save file written, the marks updated. The same 64 reactions are made
// in turn, so the file keeps its size: "save_bytes".
void BM_GameReactMade(benchmark::State& state)
{
    StatePackage& package = statePackage(kReactions);
    size_t next = 0;
    for (auto _ : state) {
        package.game->react(package.hits[next]);
        next = (next + 1) & 63;
    }
    std::error_code ec;
    state.counters["save_bytes"] = static_cast<double>(std::filesystem::file_size(package.savePath, ec));
    state.counters["opened"] = static_cast<double>(package.game->getOpenedElements().size());
}
BENCHMARK(BM_GameReactMade)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- game flow

// The game flow over a game file of one unlocked main package, the generated
// package (CSV reactions) with its own save: start elements and every fourth
// element opened, so the registry of discovered elements holds about 500.
GameFlow& benchFlow()
{
    static GameFlow* flow = [] {
        Application& application = benchApplication();
        std::filesystem::create_directories(generatedGame().path("flow/data"));
        writeFile(generatedGame().path("flow/episode.xml"),
                  "<Episode>\n\t<Elements>../elements.xml</Elements>\n\t<Reactions type=\"csv\">../reactions.csv"
                  "</Reactions>\n\t<Save>flow_save.xml</Save>\n"
                  "\t<Start><Element>e0000</Element><Element>e0001</Element></Start>\n</Episode>\n");
        writeFile(generatedGame().path("flow/data/zemble_orin.xml"),
                  "<Game>\n\t<Package name=\"main\" file=\"../episode.xml\" unlocked=\"1\"/>\n</Game>\n");
        application.setDataRoot(generatedGame().path("flow"));
        return application.getGameFlow();
    }();
    return *flow;
}

// Loads the flow of the data folder `data` ("flow", or "script" with an
// episode script) afresh from empty saves and makes the package current.
Game& freshFlowGame(const char* data = "flow")
{
    GameFlow& flow = benchFlow();
    benchApplication().setDataRoot(generatedGame().path(data));
    for (const char* file : {"flow_save.xml", "script_save.xml", OpenedElementsManager::kMainFile,
                             OpenedElementsManager::kQuestFile})
        std::filesystem::remove(benchApplication().getDocumentsPath(file));
    if (flow.getGames().empty())
        flow.load();
    else
        flow.reload();
    flow.setCurrentGame("main");
    Game& game = *flow.getCurrentGame();
    for (int i = 0; i < kElements; i += 4)
        game.openElement(elementName(i), 0, false);
    game.saveToFile();
    flow.update(JTime::fromSeconds(1.0f / 60.0f));
    return game;
}

// One frame of the game flow while nothing changed: the registry has nothing
// to write, the current game advances, the episode step runs.
void BM_FlowUpdateIdle(benchmark::State& state)
{
    GameFlow& flow = benchFlow();
    freshFlowGame();
    const JTime frame = JTime::fromSeconds(1.0f / 60.0f);
    for (auto _ : state)
        flow.update(frame);
    state.counters["registry"] = static_cast<double>(flow.getOpenedElementsMap().size());
}
BENCHMARK(BM_FlowUpdateIdle);

// A reaction made through the game flow as a drop makes it (light rules, the
// package's reaction and its save file), then the next frame, which writes the
// registry because the reaction found a new element. Each iteration makes
// another reaction whose results are all new.
void BM_FlowReactMade(benchmark::State& state)
{
    GameFlow& flow = benchFlow();
    Game& game = freshFlowGame();
    std::vector<LogicReactionInfo> pending;
    std::set<std::string> opening;
    for (const LogicReactionInfo& reaction : game.getAvailableReactions()) {
        bool ready = true;
        for (const std::string& name : reaction.getSources())
            ready = ready && game.isElementReady(name);
        bool fresh = true;
        for (const std::string& name : reaction.getResults())
            fresh = fresh && !game.findElement(name)->isOpened() && opening.count(name) == 0 &&
                    !reaction.getSources().contains(name);
        if (!ready || !fresh)
            continue;
        for (const std::string& name : reaction.getResults())
            opening.insert(name);
        pending.push_back(reaction);
    }
    const JTime frame = JTime::fromSeconds(1.0f / 60.0f);
    size_t next = 0;
    for (auto _ : state) {
        if (next == pending.size()) {
            state.SkipWithError("no reaction with new results left");
            break;
        }
        const LogicReactionInfo& reaction = pending[next++];
        flow.react(reaction.getSources(), reaction.getResults());
        flow.update(frame);
    }
    std::error_code ec;
    state.counters["registry"] = static_cast<double>(flow.getOpenedElementsMap().size());
    state.counters["registry_bytes"] = static_cast<double>(
        std::filesystem::file_size(benchApplication().getDocumentsPath(OpenedElementsManager::kMainFile), ec));
    state.counters["save_bytes"] =
        static_cast<double>(std::filesystem::file_size(benchApplication().getDocumentsPath("flow_save.xml"), ec));
}
BENCHMARK(BM_FlowReactMade)->Iterations(50)->Unit(benchmark::kMillisecond);

// The episode script of the "script" flow: 20 conditions that stay open, so
// every frame tests all of them: the first chain's progress, all elements, a
// count and a list of 21 names (20 opened, the last one not).
void writeScriptFlow()
{
    std::string names;
    for (int i = 0; i < 80; i += 4)
        names += elementName(i) + ",";
    names += elementName(1999);
    std::string actions = "\t<Actions>\n";
    for (int i = 0; i < 20; ++i) {
        std::string number = std::to_string(i);
        std::string test;
        switch (i % 4) {
        case 0:
            test = "class=\"progress_percents\" percents=\"90\"";
            break;
        case 1:
            test = "class=\"all_elements\"";
            break;
        case 2:
            test = "class=\"count_elements\" count=\"1500\"";
            break;
        default:
            test = "class=\"check_elements\" elements=\"" + names + "\"";
            break;
        }
        actions += "\t\t<Condition " + test + " id=\"c" + number + "\" cmd=\"unlock\" param=\"x\"/>\n";
    }
    actions += "\t</Actions>\n";
    std::filesystem::create_directories(generatedGame().path("script/data"));
    writeFile(generatedGame().path("script/episode.xml"),
              "<Episode>\n\t<Elements>../elements.xml</Elements>\n\t<Reactions type=\"csv\">../reactions.csv"
              "</Reactions>\n\t<Save>script_save.xml</Save>\n"
              "\t<Start><Element>e0000</Element><Element>e0001</Element></Start>\n" +
                  actions + "</Episode>\n");
    writeFile(generatedGame().path("script/data/zemble_orin.xml"),
              "<Game>\n\t<Package name=\"main\" file=\"../episode.xml\" unlocked=\"1\"/>\n</Game>\n");
}

// One frame of the game flow whose package has an episode script of 20 open
// conditions: each frame tests every one of them.
void BM_FlowUpdateScript(benchmark::State& state)
{
    GameFlow& flow = benchFlow();
    writeScriptFlow();
    Game& game = freshFlowGame("script");
    const JTime frame = JTime::fromSeconds(1.0f / 60.0f);
    for (auto _ : state)
        flow.update(frame);
    state.counters["conditions"] = static_cast<double>(game.getEpisode()->getConditions().size());
    state.counters["active"] = game.hasActiveCondition() ? 1 : 0;
    state.counters["opened"] = static_cast<double>(game.getOpenedElements().size());
}
BENCHMARK(BM_FlowUpdateScript)->Unit(benchmark::kMicrosecond);

// The seconds to full light as a status bar would ask them, in a light
// edition below the threshold: the glow configuration parsed and the first
// chain counted on every call.
void BM_SecondsToFullLight(benchmark::State& state)
{
    GameFlow& flow = benchFlow();
    freshFlowGame();
    auto* device = static_cast<NullDevice*>(Device::instance());
    const int gameType = device->gameType;
    device->gameType = Device::GAME_TYPE_F2P;
    Config& config = *benchApplication().getConfig();
    config.setUInt(cfgkey::initgame_params_light_power, 15);
    int64_t seconds = 0;
    for (auto _ : state)
        seconds = flow.getSecondsToFullLight();
    state.counters["seconds"] = static_cast<double>(seconds);
    device->gameType = gameType;
}
BENCHMARK(BM_SecondsToFullLight)->Unit(benchmark::kMicrosecond);

} // namespace
