// Portrait play, over the screens tests' environment (pictures without pixels,
// fixed-advance fonts, saves in a temporary documents folder through the null
// device): the reaction attempt a drop makes, until the game model has
// answered and "REACTION_ELEMENTS" is queued, on the sample "main_game_1" and on the
// model benchmarks' generated 2,000-element package, with the save on its own
// and a failed attempt apart; one steady frame (update plus drawing, recorded)
// of "Groups" with two panes of 50 elements; and the hand-over from "Reaction"
// to "ReactionResult".
#include "../AllocationCounter.h"
#include "../GeneratedPackage.h"
#include "support/BuildPaths.h"

#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/LayoutGroups.h"
#include "screens/LayoutReaction.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "screens/ReactionAttempt.h"
#include "screens/ScreensTestSupport.h"
#include "support/DrawRecorder.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include <memory>
#include <string>

namespace {

const JTime kBenchFrame = JTime::fromMilliseconds(16);

struct QuietHooks final : ReactionAttempt::Hooks {};

// A package played in the screens environment, with a pair that reacts and
// one that does not, both opened.
struct PlayedPackage {
    TempDir data;
    std::unique_ptr<ScreensEnvironment> env;
    std::string a, b;         // reacts
    std::string missA, missB; // does not

    explicit PlayedPackage(bool generated)
    {
        env = std::make_unique<ScreensEnvironment>();
        if (generated) {
            std::filesystem::create_directory(data.file("data"));
            generated_package::write(data.file("data"));
            env->makeCurrentGame(data.file("data"), "xml");
        } else {
            env->makeCurrentGame(BuildPaths::bundleDir() + "/data", "main_game_1");
        }
        Game& game = *flow().getCurrentGame();
        if (generated) {
            std::vector<generated_package::GeneratedReaction> reactions = generated_package::generateReactions(
                generated_package::kReactions, generated_package::kElements, generated_package::kSeed);
            a = reactions.front().a;
            b = reactions.front().b;
            missA = a;
            missB = a;
        } else {
            a = "Fire";
            b = "Water";
            missA = "Fire";
            missB = "Fire";
        }
        for (const std::string& name : {a, b, missA})
            game.openElement(name, 0, false);
        if (game.findReactionResult(ReactionSource(missA, missB)).isEmpty() == false)
            missB = b == "Air" ? "Earth" : "Air";
    }
    GameFlow& flow() { return *env->application().getGameFlow(); }
    MessageQueue& messages() { return env->application().getMessageQueue(); }
};

// The package of the last benchmark that asked, kept across the runs with
// which the library finds its iteration count (loading the generated package
// takes long); one program environment at a time.
// Released by `main` after the runs, while every static it uses still lives.
PlayedPackage* playedPackage = nullptr;
bool playedGenerated = false;

void releasePlayedPackage()
{
    delete playedPackage;
    playedPackage = nullptr;
}

PlayedPackage& samePackage(bool generated)
{
    if (playedPackage == nullptr || playedGenerated != generated) {
        releasePlayedPackage();
        playedPackage = new PlayedPackage(generated);
        playedGenerated = generated;
    }
    return *playedPackage;
}

void attempt(benchmark::State& state, bool generated, bool miss)
{
    PlayedPackage& package = samePackage(generated);
    QuietHooks hooks;
    const ReactionAttempt::Element first{miss ? package.missA : package.a, ofRectangle(10, 20, 80, 100)};
    const ReactionAttempt::Element second{miss ? package.missB : package.b, ofRectangle(110, 20, 80, 100)};
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = benchAllocations.load();
        ReactionAttempt::Outcome outcome = ReactionAttempt(hooks, EventValue()).run(first, second);
        allocations = benchAllocations.load() - before;
        benchmark::DoNotOptimize(outcome);
        if (!miss) {
            state.PauseTiming();
            package.messages().clearMessages("REACTION_ELEMENTS");
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] = static_cast<double>(allocations);
}

void BM_ReactionAttempt(benchmark::State& state)
{
    attempt(state, state.range(0) == 1, false);
}
BENCHMARK(BM_ReactionAttempt)->ArgName("generated")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_FailedAttempt(benchmark::State& state)
{
    attempt(state, state.range(0) == 1, true);
}
BENCHMARK(BM_FailedAttempt)->ArgName("generated")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The save every reaction writes, alone: its share of the attempt.
void BM_ReactionSave(benchmark::State& state)
{
    PlayedPackage& package = samePackage(state.range(0) == 1);
    Game& game = *package.flow().getCurrentGame();
    for (auto _ : state)
        game.saveToFile();
}
BENCHMARK(BM_ReactionSave)->ArgName("generated")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Two groups of 50 opened elements each, and one element still to find (a
// package with nothing left to find is complete and moves on).
void writeTwoGroups(const TempDir& dir)
{
    std::string elements = "<Elements>";
    std::string start;
    for (char group : {'A', 'B'}) {
        for (int i = 0; i < 50; ++i) {
            const std::string name = std::string(1, group) + std::to_string(i);
            elements += "<Element group=\"" + std::string(1, group) + "\">" + name + "</Element>";
            start += "<Element>" + name + "</Element>";
        }
    }
    dir.write("data/elements.xml", elements + "<Element group=\"C\">C0</Element></Elements>");
    dir.write("data/reactions.xml", "<Reactions><Reaction e0=\"A0\" e1=\"B0\" r0=\"C0\"/></Reactions>");
    dir.write("data/panes.xml", "<Episode><Elements>elements.xml</Elements><Reactions>reactions.xml</Reactions>"
                                "<Save>panes_save.xml</Save><Start>" + start + "</Start></Episode>");
    dir.write("data/zemble_orin.xml", "<Game><Package name=\"panes\" file=\"panes.xml\" unlocked=\"1\"/></Game>");
}

void BM_GroupsFrame(benchmark::State& state)
{
    releasePlayedPackage();
    TempDir data;
    writeTwoGroups(data);
    ScreensEnvironment env;
    env.makeCurrentGame(data.file("data"), "panes");
    {
        LayoutGroups screen;
        screen.setFrame(ofRectangle(0, 0, 320, 568));
        screen.willAppear();
        for (int i = 0; i < 15; ++i)
            screen.update(kBenchFrame);
        screen.openFirstFromGrid("A");
        for (int i = 0; i < 15; ++i)
            screen.update(kBenchFrame);
        screen.openSecondBeside("B");
        for (int i = 0; i < 15; ++i)
            screen.update(kBenchFrame);
        if (screen.getMode() != LayoutGroups::BothOpen || screen.getFirstPane().entries().size() != 50)
            state.SkipWithError("the two panes did not open");
        DrawRecorder recorder;
        auto frame = [&] {
            recorder.clear();
            screen.update(kBenchFrame);
            screen.render();
        };
        frame();
        for (auto _ : state)
            frame();
        const uint64_t before = benchAllocations.load();
        frame();
        state.counters["allocs_per_frame"] = static_cast<double>(benchAllocations.load() - before);
        state.counters["operations"] = static_cast<double>(recorder.size());
        screen.didDisappear();
    }
}
BENCHMARK(BM_GroupsFrame)->Unit(benchmark::kMicrosecond);

const char* const kBenchDocument =
    "{\"game\":\"main_game_1\",\"elements\":[{\"name\":\"Water\",\"rect\":\"10,20,80,100\"},{\"name\":\"Fire\","
    "\"rect\":\"110,20,80,100\"}],\"results\":[{\"name\":\"Steam\",\"new\":true}],\"sources\":[\"Fire\",\"Water\"],"
    "\"cost\":0}";

Widget* addBenchChild(Widget& parent, const std::string& name, const ofRectangle& frame)
{
    auto* child = new Widget(name);
    child->setOwnedByParent(true);
    child->setFrame(frame);
    parent.addChild(child, 0, true);
    return child;
}

// From the reaction screen's hand-over to the result screen having appeared,
// and that screen leaving again.
void BM_ReactionHandOver(benchmark::State& state)
{
    PlayedPackage& package = samePackage(false);
    LayoutReaction reaction;
    addBenchChild(reaction, "elements", ofRectangle(0, 0, 320, 400));
    addBenchChild(reaction, "center", ofRectangle(160, 200, 0, 0));
    LayoutReactionResultPortrait result;
    addBenchChild(result, "groups", ofRectangle(0, 400, 320, 100));
    addBenchChild(result, "elements", ofRectangle(0, 200, 320, 150));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        package.messages().addMessage("REACTION_ELEMENTS", kBenchDocument);
        reaction.willAppear();
        frames = 0;
        while (!reaction.isFinished() && frames < 1000) {
            // The last frame hands over: it is measured.
            if (frames == static_cast<int>(reaction.getFlightTime().milliseconds() / 16.0))
                state.ResumeTiming();
            reaction.update(kBenchFrame);
            ++frames;
        }
        if (!reaction.isFinished())
            state.ResumeTiming();
        reaction.didDisappear();
        result.willAppear();
        result.didAppear();
        state.PauseTiming();
        result.didDisappear();
        package.messages().clearMessages("GROUPS_INITIAL");
        package.messages().clearMessages("END_REACTION");
        state.ResumeTiming();
    }
    state.counters["reaction_frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ReactionHandOver)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    releasePlayedPackage();
    benchmark::Shutdown();
    return 0;
}
