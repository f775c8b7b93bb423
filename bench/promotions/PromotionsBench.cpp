// The promotions: the main-menu slot's search for a ready item among 50 whose
// pictures are all missing (asked every frame while none is ready; it looks at
// the pictures again only after a download or a new list), a steady
// main-menu frame of the promotion banner, the featured banner and the
// showcase button, all shown and at rest, and the parse and build of a
// 200-entry list.
#include "../../tests/support/NullDevice.cpp"
#include "../../tests/support/SizedImage.cpp"
#include "../../tests/support/TempDir.cpp"

#include "../AllocationCounter.h"
#include "ads/AdClasses.h"
#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "ads/FeaturedImage.h"
#include "ads/FeaturedManager.h"
#include "ads/FullscreenPromoOperator.h"
#include "ads/InstallGamePromo.h"
#include "ads/MainMenuPromoOperator.h"
#include "ads/MainMenuPromoWidget.h"
#include "ads/PromoButtonSelector.h"
#include "ads/PromoManager.h"
#include "ads/ReactionResultPromoOperator.h"
#include "ads/ZembleUniverseWidget.h"
#include "core/Config.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/WidgetClasses.h"

#include "../../tests/support/NullDevice.h"
#include "../../tests/support/SizedImage.h"
#include "../../tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <tinyxml.h>

namespace {

// The managers are borrowed pointers, null until PromoBenchWorld's constructor fills them, and the
// overrides hand out whatever is there at the time of the call. Only the config is held by value.
class PromoBenchServices : public ScreenServices {
public:
    std::string getDocumentsPath(const std::string& relative) const override { return root + "/" + relative; }
    // The interface's getter is const yet returns a Config that can be changed, hence the cast.
    // The steady-frame benchmark writes its settings to the same object directly.
    Config* getConfig() const override { return const_cast<Config*>(&config); }
    ImageManager* getImageManager() const override { return images; }
    FeaturedManager* getFeaturedManager() const override { return featured; }
    GameFlow* getGameFlow() const override { return flow; }
    std::string root;
    Config config;
    ImageManager* images = nullptr;
    FeaturedManager* featured = nullptr;
    GameFlow* flow = nullptr;
};

// A documents folder, the services over it and the list's slot.
struct PromoBenchWorld {
    TempDir docs;
    NullDevice* device = new NullDevice;
    PromoBenchServices services;
    ImageManager images;
    FeaturedManager featured;
    GameFlow flow;
    // The members are built before this body runs, so the managers and the game flow come into
    // being while neither the device nor the services instance has been set from here. The
    // services are filled before they are published, so a lookup through the instance doesn't meet
    // a null manager, and the slots are made last, with both instances in place.
    PromoBenchWorld()
    {
        registerWidgetClasses();
        registerAdClasses();
        services.root = docs.path();
        services.images = &images;
        services.featured = &featured;
        services.flow = &flow;
        Device::setInstance(device);
        ScreenServices::setInstance(&services);
        // The same size as the screen frame in the steady-frame benchmark, 1024 by 768.
        ScreenScaler::instance().setDesignSize(1024, 768);
        // Every slot builds its items from each list.
        MainMenuPromoOperator::instance();
        EpisodePromoOperator::instance();
        ReactionResultPromoOperator::instance();
        ArtefactPromoOperator::instance();
        InstallGamePromo::instance();
        FullscreenPromoOperator::instance();
    }
};

PromoBenchWorld& promoWorld()
{
    // Built on the first call and never deleted, because the device and services instances keep
    // pointing into it until the process ends. All the benchmarks here share it, so settings,
    // files and images that one leaves behind are still there for the next.
    static PromoBenchWorld* world = new PromoBenchWorld;
    return *world;
}

// A list of `count` entries of the types in turn, each with a picture and a link.
std::string promoList(int count, const char* const* types, int typeCount)
{
    // The types are taken round robin and the priorities come from the id. With seven types, entry
    // 7 gets types[6], vertical priority 7 % 3 = 1, horizontal priority 1 + 7 % 5 = 3 and the
    // picture p7.png. Type names go in unescaped, so they must be plain words, and typeCount must
    // match the array.
    std::string text = R"({"promo":[)";
    for (int id = 1; id <= count; ++id) {
        const std::string type = types[(id - 1) % typeCount];
        // The comma goes before each entry but the first, so a count of 0 still gives a valid
        // empty array. The std::string is needed because two character pointers can't be added.
        text += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"promo_type":")" + type +
                R"(","vertical_priority":)" + std::to_string(id % 3) + R"(,"horizontal_priority":)" +
                std::to_string(1 + id % 5) + R"(,"content":[{"type":"file","name":")" + type +
                R"(_promo_image","version":1,"path":"https://files.example/","filename":"p)" + std::to_string(id) +
                R"(.png"},{"type":"url","name":"promo_link","url":"https://promo.example/)" + std::to_string(id) +
                R"(","platform":"ios","store":"apple","game_type":"full","game_id":"g"},)"
                R"({"type":"text","name":"episode_promo_header","text":"Game"}]})";
    }
    return text + "]}";
}

void BM_MainMenuNextItemNoneReady(benchmark::State& state)
{
    PromoBenchWorld& world = promoWorld();
    static const char* const types[] = {"main_menu"};
    // The manager outlives each benchmark, so the list of an earlier one is dropped first.
    PromoManager::instance().resetForTesting();
    PromoManager::instance().applyJson(promoList(50, types, 1), false);
    MainMenuPromoOperator& slot = MainMenuPromoOperator::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(slot.nextItem());
    // Checked after the timed loop, so it adds nothing to the figure. A ready item would mean that
    // the loop had timed a search that succeeds.
    if (slot.nextItem() != nullptr)
        state.SkipWithError("an item was ready");
    (void)world;
}
BENCHMARK(BM_MainMenuNextItemNoneReady);

// The same search when a download finished before every call, so the slot
// looks at every picture again (the first frame after each download).
void BM_MainMenuNextItemNoneReadyAfterDownload(benchmark::State& state)
{
    promoWorld();
    static const char* const types[] = {"main_menu"};
    PromoManager& manager = PromoManager::instance();
    manager.resetForTesting();
    manager.applyJson(promoList(50, types, 1), false);
    MainMenuPromoOperator& slot = MainMenuPromoOperator::instance();
    for (auto _ : state) {
        // The list's pictures are p1.png to p50.png, so other.png completes none of them: the slot
        // has to look again and still finds nothing. The cost of this call is part of the measured
        // time.
        manager.downloadFinished("https://files.example/other.png", "other.png");
        benchmark::DoNotOptimize(slot.nextItem());
    }
    if (slot.nextItem() != nullptr)
        state.SkipWithError("an item was ready");
}
BENCHMARK(BM_MainMenuNextItemNoneReadyAfterDownload);

void BM_PromoListParseAndBuild(benchmark::State& state)
{
    promoWorld();
    static const char* const types[] = {"main_menu", "episodes_all", "episodes_quests", "reactionresult",
                                        "artefact", "install_game_offer", "fullscreen"};
    // The text is made once, outside the loop, so only parsing and building are timed. 200 entries
    // over 7 types is 28 full rounds and 4 more, so the first four types get 29 entries and the
    // other three 28.
    const std::string text = promoList(200, types, 7);
    for (auto _ : state) {
        // The reset is timed too; without it each pass would apply the list on top of the one
        // before.
        PromoManager::instance().resetForTesting();
        PromoManager::instance().applyJson(text, false);
    }
    // Read from the manager rather than written as 200, so the report shows how many entries were
    // really kept.
    state.counters["entries"] = static_cast<double>(PromoManager::instance().getAllEntries().size());
}
BENCHMARK(BM_PromoListParseAndBuild)->Unit(benchmark::kMillisecond);

void BM_MainMenuBannersSteadyFrame(benchmark::State& state)
{
    PromoBenchWorld& world = promoWorld();
    static const char* const types[] = {"main_menu"};
    PromoManager::instance().resetForTesting();
    PromoManager::instance().applyJson(promoList(1, types, 1), false);
    // The numbers and the name must agree with what promoList writes for its first entry: id 1,
    // version 1, p1.png.
    const std::string picture = PromoManager::makeLocalPath(1, 1, "p1.png");
    // The file holds only a word of text; the image manager is given a 240 by 120 image under the
    // same full path. Entry 1 of the 50-entry lists has the same id, version and file name, so the
    // searches that expect nothing ready must stay registered before this benchmark.
    world.docs.write(picture, "picture");
    world.images.addImage(world.docs.file(picture), std::make_unique<SizedImage>(240, 120));
    // The name matches the end of the image address in the banner parsed below. No file is written
    // for this one.
    world.images.addImage(world.docs.file("banner.png"), std::make_unique<SizedImage>(240, 120));
    world.featured.parse(R"(<banner id="a" url="https://g.example/a" image="https://f.example/banner.png"/>)", false);

    Widget screen("MainMenu");
    screen.setFrame(ofRectangle(0, 0, 1024, 768));
    auto* promo = new MainMenuPromoWidget();
    promo->setFrame(ofRectangle(112, 600, 240, 120));
    auto* promoImage = new JImage("promo_image");
    promoImage->setFrame(ofRectangle(0, 0, 240, 120));
    promoImage->setOwnedByParent(true);
    promo->addChild(promoImage, 1, true);
    auto* featured = new FeaturedImage();
    featured->setFrame(ofRectangle(672, 600, 240, 120));
    // The casts give the braced list a single element type; without them the two different pointer
    // types would not compile.
    for (Widget* widget : {static_cast<Widget*>(promo), static_cast<Widget*>(featured)}) {
        widget->setOwnedByParent(true);
        screen.addChild(widget, 100, true);
    }
    // The showcase button: offered after a second, then shown for longer than
    // any run, one of its two buttons picked.
    world.services.config.setString("social_net_show_self_promo", "1");
    world.services.config.setString("social_net_universe_show_with", "0");
    world.services.config.setString("options_notifications", "1");
    world.services.config.setString("promo_universe_timeout", "1 1");
    world.services.config.setString("promo_universe_showtime", "100000 100000");
    TiXmlDocument showcaseXml;
    showcaseXml.Parse(R"(<ZembleUniverseWidget name="universe_box" x="824" y="200" width="160" height="48">)"
                      R"(<PromoButtonSelector name="universe" width="160" height="48">)"
                      R"(<Button name="often" width="160" height="48"><Properties><Property key="chance">3</Property>)"
                      R"(</Properties></Button><Button name="seldom" width="160" height="48"/>)"
                      R"(</PromoButtonSelector></ZembleUniverseWidget>)");
    auto* showcase = new ZembleUniverseWidget();
    showcase->loadFromXml("bench/main_menu.xml", showcaseXml.RootElement());
    showcase->setOwnedByParent(true);
    screen.addChild(showcase, 140, true);
    screen.willAppear();
    // Into the still part of every cycle: the banner shown, the featured
    // banner slid in, the showcase button shown.
    const auto atRest = [&] {
        // All three must hold in the same frame, as each widget runs through its own cycle.
        return promo->getState() == 3 && featured->getState() == FeaturedImage::kShown &&
               showcase->getState() == ZembleUniverseWidget::kShowing;
    };
    const JTime step = JTime::fromMilliseconds(50);
    // At most 200 steps of 50 ms, ten seconds of play, and fewer if everything comes to rest
    // earlier. The showcase button's one-second wait alone takes about 20 steps.
    for (int frame = 0; frame < 200 && !atRest(); ++frame)
        screen.update(step);
    auto* selector = showcase->findChildAs<PromoButtonSelector>("universe", true);
    // The loop above also ends when its steps run out, so the state is asked again. A selector
    // without a current button would leave the showcase empty and the frame too cheap.
    if (!atRest() || selector == nullptr || selector->getCurrent() == nullptr) {
        state.SkipWithError("the banners did not come to rest");
        return;
    }
    // Frames of no length keep both at rest however long the run.
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The counter is read on both sides of the update alone, so allocations made by the
        // benchmark library between passes are left out.
        const uint64_t before = benchAllocations.load();
        screen.update(JTime());
        allocations += benchAllocations.load() - before;
    }
    // An average over the whole run, so even a rare allocation shows: 3 in 1,000 frames give
    // 0.003. The lower bound of 1 keeps the division valid when no iteration ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // The library may call this function several times while it looks for its iteration count, so
    // each call closes the appearance it opened before its local screen is destroyed.
    screen.willDisappear();
    screen.didDisappear();
}
BENCHMARK(BM_MainMenuBannersSteadyFrame);

} // namespace
