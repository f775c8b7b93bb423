// Particle effect files, emission, spawn areas, walls and drawing order, on a
// back end that records what the effects ask of it.
#include "ParticleTestSupport.h"

#include "graphics/ParticleEffect.h"
#include "graphics/ParticleEffectLoader.h"
#include "math/ofMath.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

namespace {

// Far longer than the updates of any test here add up to, so particles do not die of age and the
// counts depend on emission and walls.
const std::string kLongLife = R"(minLifeTime="100" maxLifeTime="100")";

// Runs effects without any GL: the environment supplies the files, and the recording API logs the
// loads and drawing calls that the tests then read as text.
class ParticleModel : public ::testing::Test {
protected:
    void SetUp() override { ofSeedRandom(7); }

    // Writes the effect text and loads it through the recording back end.
    std::unique_ptr<ParticleEffect> load(const std::string& text, const std::string& name = "fx.ps")
    {
        // The loader keeps parsed files by path, so different texts within one test need different
        // names; a repeated name would return a copy of the first effect.
        return ParticleEffectLoader::load(env.write("hi", name, text), api);
    }
    // Notes the live count after each update. The step is in hundredths of a second, so 10 stands
    // for 0.1 s.
    static std::vector<int> counts(ParticleEffect& effect, int updates, float hundredths)
    {
        std::vector<int> out;
        for (int i = 0; i < updates; ++i) {
            effect.update(hundredths);
            out.push_back(effect.getLiveCount());
        }
        return out;
    }

    // Effects are locals of the tests and are therefore destroyed before these two members.
    ParticleEnvironment env;
    RecordingParticleAPI api;
};

} // namespace

TEST_F(ParticleModel, EmittersFromTheFileAndWhatIsSkipped)
{
    const std::string one = emitterXml(R"(name="a")", "");
    // A comment ends the emitter list.
    auto commented = load(effectXml(one + "<!-- note -->" + one), "commented.ps");
    ASSERT_TRUE(commented);
    // The second emitter stands after the comment and is not read.
    EXPECT_EQ(commented->getEmitters().size(), 1u);

    // Other elements are passed over; an emitter without "VisualParams" is skipped.
    const std::string noVisual = R"(<ParticleEmitter><GeneralSettings/><MovingAandDynamic/><GravityAndPhisic/>)"
                                 R"(</ParticleEmitter>)";
    auto skipped = load(effectXml("<Other/>" + noVisual + one + one, R"(mandatory="1")"), "skipped.ps");
    ASSERT_TRUE(skipped);
    // Of the four children, the unknown element and the incomplete emitter drop out, and the two
    // complete ones remain in file order.
    EXPECT_EQ(skipped->getEmitters().size(), 2u);
    EXPECT_TRUE(skipped->mandatory);
    EXPECT_EQ(skipped->getEmitters()[0]->settings.name, "a");

    // Missing texts read as empty; a short "collisionList" gives the walls it has.
    const std::string walls = R"(<collisionList size="3"><w size="4"><p x="1" y="2"/><p x="3" y="4.5"/></w>)"
                              R"(</collisionList>)";
    auto walled = load(effectXml(emitterXml("", "", "", "", walls)), "walls.ps");
    ASSERT_TRUE(walled);
    const ParticleEmitter& emitter = *walled->getEmitters()[0];
    EXPECT_EQ(emitter.settings.name, "");
    EXPECT_EQ(emitter.settings.respMaskName, "");
    ASSERT_EQ(emitter.getWalls().size(), 1u);
    ASSERT_EQ(emitter.getWalls()[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(emitter.getWalls()[0].points[1].y, 4.5f);
    auto none = load(effectXml(emitterXml("", "")), "nowalls.ps");
    // Without any collision list the emitter still loads and just has no walls.
    EXPECT_TRUE(none->getEmitters()[0]->getWalls().empty());
}

TEST_F(ParticleModel, UnreadableFilesAreRetriedAndCachedLoadsAreClones)
{
    const std::string path = env.write("hi", "later.ps", "");
    // Written and removed again, which leaves a valid path in the environment with no file behind
    // it.
    std::filesystem::remove(path);
    EXPECT_FALSE(ParticleEffectLoader::load(path, api));
    EXPECT_FALSE(ParticleEffectLoader::load(env.write("hi", "broken.ps", "<Effect><unclosed></Effect>"), api));
    // Neither the missing file nor the malformed one may leave a cache entry, or the retry below
    // would keep failing.
    EXPECT_EQ(ParticleEffectLoader::getCacheSize(), 0u);

    api.pictures["spark.png"] = RecordingParticleAPI::Picture{8, 8, 0, 0, 0, {}};
    env.write("hi", "later.ps", effectXml(emitterXml(R"(maxParticles="10" numGenerateParticle="2" )" + kLongLife,
                                                     R"(spriteName="spark.png")")));
    auto first = ParticleEffectLoader::load(path, api);
    ASSERT_TRUE(first);
    first->update(10);
    EXPECT_EQ(first->getLiveCount(), 2);

    // Both counters are noted before the second load, which must take the parsed effect from the
    // cache without touching the file.
    const int reads = env.device().reads;
    const size_t spriteLoads = api.loads.size();
    auto second = ParticleEffectLoader::load(path, api);
    ASSERT_TRUE(second);
    EXPECT_EQ(env.device().reads, reads);
    // The first effect already has two particles; a copy shares its settings but starts with none.
    EXPECT_EQ(second->getLiveCount(), 0);
    EXPECT_EQ(api.loads.size(), spriteLoads + 1); // its own sprite
    EXPECT_NE(second->getEmitters()[0]->getSprite(), first->getEmitters()[0]->getSprite());
    EXPECT_EQ(ParticleEffectLoader::getCacheSize(), 1u);

    ParticleEffectLoader::clearCache();
    // Clearing drops the parsed originals. The copies own their emitters and particles, so they
    // carry on.
    EXPECT_EQ(ParticleEffectLoader::getCacheSize(), 0u);
    EXPECT_EQ(first->getLiveCount(), 2); // running copies are left alone
}

TEST_F(ParticleModel, ParticleTypeFollowsTheFileAndTheSprite)
{
    api.pictures["strip.png"] = RecordingParticleAPI::Picture{40, 10, 0, 0, 0, {}};
    struct Case {
        // The attributes that go into the emitter's visual parameters.
        const char* visual;
        // Whether the recording API returns null for an unknown picture instead of an image
        // object.
        bool nullSprites;
        int partType;
        int frames;
    } cases[] = {
        {R"(partType="5" spriteName="strip.png")", false, 1, 0},                  // out of range: default kept
        {R"(spriteName="strip.png")", false, 0, 0},                               // missing reads as 0
        {R"(partType="2" spriteName="strip.png" numAnimFrame="3")", false, 2, 3}, // the attribute wins
        {R"(partType="1" spriteName="none.png")", true, 0, 0},                    // no image: squares
    };
    int index = 0;
    for (const Case& c : cases) {
        api.nullForMissing = c.nullSprites;
        // A file name of its own for each case keeps the loader's cache from answering with the
        // effect of the case before.
        auto effect = load(effectXml(emitterXml("", c.visual)), fmt::format("type{}.ps", index++));
        ASSERT_TRUE(effect) << c.visual;
        EXPECT_EQ(effect->getEmitters()[0]->settings.partType, c.partType) << c.visual;
        EXPECT_EQ(effect->getEmitters()[0]->settings.numAnimFrame, c.frames) << c.visual;
    }
    // A copy without a sprite draws squares.
    auto squares = load(effectXml(emitterXml(R"(maxParticles="1" numGenerateParticle="1" )" + kLongLife,
                                             R"(partType="1" spriteName="none.png" startSize0="6" startSize1="6")")),
                        "squares.ps");
    squares->update(1);
    // Drops what was logged so far, so that the count below covers this one draw.
    api.ops.clear();
    squares->draw(api, true);
    EXPECT_EQ(api.opsStartingWith("rect").size(), 1u); // a missing blend type reads as 0: one pass
}

TEST_F(ParticleModel, EmissionCountsTimersAndLimits)
{
    const std::string visual = R"(partType="0")";
    auto limited = load(effectXml(emitterXml(R"(maxParticles="10" numGenerateParticle="4" timeForGenerate="0.1" )" +
                                                 kLongLife,
                                             visual)),
                        "limited.ps");
    // Each step of 0.1 s completes the interval. After two batches there are 8, and a third batch
    // of 4 would pass the limit of 10, so it is left out entirely instead of being cut to 2.
    EXPECT_EQ(counts(*limited, 4, 10), (std::vector<int>{4, 8, 8, 8}));
    EXPECT_FLOAT_EQ(limited->getEmitters()[0]->timer, 0.0f); // reset though nothing was spawned

    // The same file again: the copy starts with no particles and a timer of its own.
    auto once = load(effectXml(emitterXml(R"(maxParticles="10" numGenerateParticle="4" timeForGenerate="0.1" )" +
                                              kLongLife,
                                          visual)),
                     "limited.ps");
    // A single step of 1 s covers ten intervals of 0.1 s and still yields one batch; missed
    // intervals are not made up for.
    EXPECT_EQ(counts(*once, 1, 100), (std::vector<int>{4}));

    auto everyUpdate =
        load(effectXml(emitterXml(R"(maxParticles="100" numGenerateParticle="4" )" + kLongLife, visual)), "every.ps");
    // With no interval given, a batch comes with each update, however short the step.
    EXPECT_EQ(counts(*everyUpdate, 3, 1), (std::vector<int>{4, 8, 12}));

    // Born and dead in the same update: never drawn.
    auto stillborn = load(effectXml(emitterXml(R"(maxParticles="100" numGenerateParticle="4")", visual)), "zero.ps");
    EXPECT_EQ(counts(*stillborn, 3, 1), (std::vector<int>{0, 0, 0}));
    api.ops.clear();
    stillborn->draw(api, true);
    EXPECT_TRUE(api.opsStartingWith("rect").empty());

    // Counts beyond reason are clamped at load, with one line each.
    StdoutCapture capture;
    auto huge = load(effectXml(emitterXml(R"(maxParticles="2147483647" numGenerateParticle="2147483647" )" + kLongLife,
                                          visual)),
                     "huge.ps");
    std::string log = capture.finish();
    ASSERT_TRUE(huge);
    const ParticleEmitter& emitter = *huge->getEmitters()[0];
    EXPECT_EQ(emitter.settings.maxParticles, ParticleEffectLoader::kMaxParticleCount);
    EXPECT_EQ(emitter.settings.numGenerateParticle, ParticleEffectLoader::kMaxParticleCount);
    EXPECT_NE(log.find("maxParticles 2147483647 clamped"), std::string::npos) << log;
    EXPECT_NE(log.find("numGenerateParticle 2147483647 clamped"), std::string::npos) << log;
    // The first update fills the emitter to its clamped limit, and the second finds no room for
    // another batch.
    EXPECT_EQ(counts(*huge, 2, 1), (std::vector<int>{100000, 100000}));
}

TEST_F(ParticleModel, ParticlesFollowTheEmitterOnlyWithPositionType0)
{
    // The emitter is moved after its particles were born and the effect is drawn again without an
    // update, so any shift comes from how the position is worked out at drawing time.
    for (int posType : {0, 1}) {
        auto effect = load(effectXml(emitterXml(R"(maxParticles="3" numGenerateParticle="3" )" + kLongLife,
                                                R"(partType="0" posX="50" posY="60" startSize0="4" startSize1="4")",
                                                fmt::format(R"(posType="{}")", posType))),
                           fmt::format("pos{}.ps", posType));
        effect->update(1);
        api.ops.clear();
        effect->draw(api, true);
        const std::vector<std::string> before = api.opsStartingWith("rect");
        ASSERT_EQ(before.size(), 3u); // a missing blend type reads as 0: one pass
        ParticleEmitter& emitter = *effect->getEmitters()[0];
        // With type 0 the drawn squares move along by these 100 units; with type 1 they stay where
        // they were born.
        emitter.settings.posX += 100;
        api.ops.clear();
        effect->draw(api, true);
        const std::vector<std::string> after = api.opsStartingWith("rect");
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The recorded call is text, and its first two numbers are the square's left and top
            // edge.
            ASSERT_EQ(std::sscanf(before[i].c_str(), "rect %d %d", &x0, &y0), 2);
            ASSERT_EQ(std::sscanf(after[i].c_str(), "rect %d %d", &x1, &y1), 2);
            EXPECT_EQ(x1 - x0, posType == 0 ? 100 : 0) << posType;
            EXPECT_EQ(y1, y0);
            // Born within the 5 × 5 rectangle about the emitter.
            EXPECT_NEAR(x0 + 2, 50, 3);
            EXPECT_NEAR(y0 + 2, 60, 3);
        }
    }
}

TEST_F(ParticleModel, MaskPointsComeFromTheCopysOwnPixels)
{
    // The design size comes first, then the size of the pixel copy, its bits per pixel and its
    // bytes: 4 * 2 pixels of 4 bytes are 32 bytes.
    RecordingParticleAPI::Picture exact{4, 2, 4, 2, 32, std::vector<uint8_t>(32, 0)};
    // An alpha of 1 is enough to make the pixel count, so the mask test is for non-zero and not
    // for a visible threshold.
    exact.pixels[3] = 1; // alpha of the top-left pixel
    // The same design size from a fall-back level of base scale 2: a 2 × 1 copy.
    RecordingParticleAPI::Picture fallback{4, 2, 2, 1, 32, std::vector<uint8_t>(8, 9)};
    api.pictures["exact.png"] = exact;
    api.pictures["fallback.png"] = fallback;
    // No copy at all: the emitter must end up with no points and without reading anything.
    api.pictures["nopixels.png"] = RecordingParticleAPI::Picture{4, 2, 0, 0, 0, {}};

    auto effect = load(effectXml(emitterXml("", R"(respMaskName="exact.png" typeResp="2")") +
                                 emitterXml("", R"(respMaskName="fallback.png" typeResp="2")") +
                                 emitterXml("", R"(respMaskName="nopixels.png" typeResp="2")")),
                       "mask.ps");
    ASSERT_TRUE(effect);
    const auto& exactPoints = effect->getEmitters()[0]->getMaskPoints();
    ASSERT_EQ(exactPoints.size(), 1u);
    EXPECT_EQ(exactPoints[0].x, -2);
    EXPECT_EQ(exactPoints[0].y, -1);
    const auto& fallbackPoints = effect->getEmitters()[1]->getMaskPoints();
    // Two pixels in the copy, both with non-zero alpha, give two points, which are then scaled to
    // the 4 × 2 design size.
    ASSERT_EQ(fallbackPoints.size(), 2u);
    for (const auto& point : fallbackPoints) {
        EXPECT_TRUE(point.x >= -2 && point.x <= 2) << point.x;
        EXPECT_TRUE(point.y >= -1 && point.y <= 1) << point.y;
    }
    EXPECT_TRUE(effect->getEmitters()[2]->getMaskPoints().empty());
    // The mask has to be requested with its pixels kept, since the scan reads them after the load.
    EXPECT_NE(std::find(api.loads.begin(), api.loads.end(), "exact.png keep"), api.loads.end());
}

TEST_F(ParticleModel, WallsStopOrBounceAFallingParticle)
{
    // One particle from (0, 0) straight down at 100 units/s; a wall across y = 25.
    const std::string general = R"(maxParticles="1" numGenerateParticle="1" )" + kLongLife;
    // A spawn area of zero size puts the particle exactly on the emitter, which makes the
    // positions below predictable.
    const std::string visual = R"(partType="0" quadRespSizeX="0" quadRespSizeY="0")";
    // The angle is minus a quarter turn, and the y axis points down: this direction increases y.
    const std::string moving = R"(startAngleMove0="-1.5707964" startSpeed0="100")";
    const std::string walls =
        R"(<collisionList size="1"><w size="2"><p x="-50" y="25"/><p x="50" y="25"/></w></collisionList>)";
    for (bool destroy : {true, false}) {
        auto effect = load(effectXml(emitterXml(general, visual, moving,
                                                fmt::format(R"(bDestroyForCollision="{}")", destroy ? 1 : 0), walls)),
                           destroy ? "destroy.ps" : "bounce.ps");
        ParticleEmitter& emitter = *effect->getEmitters()[0];
        effect->update(10);
        effect->update(10);
        ASSERT_EQ(emitter.getLiveCount(), 1);
        // A particle already moves in the update that creates it, so two steps of 0.1 s at 100
        // units/s bring it to 20.
        EXPECT_NEAR(emitter.getFirstParticle()->y, 20.0f, 1e-4);
        effect->update(10); // 20 -> 30 crosses the wall
        if (destroy) {
            EXPECT_EQ(emitter.getLiveCount(), 0);
            continue;
        }
        ASSERT_EQ(emitter.getLiveCount(), 1);
        // The reference is read again after further updates, so it relies on the particle staying
        // at the same address while it lives.
        const Particle& p = *emitter.getFirstParticle();
        EXPECT_NEAR(p.y, 20.0f, 1e-4); // back where the step began
        // The speed of 100 comes back reversed at three quarters, 100 * 0.75 = 75, and is carried
        // by the bounce velocity; the particle's own speed drops to zero.
        EXPECT_NEAR(p.bounceY, -75.0f, 1e-3);
        EXPECT_FLOAT_EQ(p.speed, 0.0f);
        effect->update(10);
        // The step uses the bounce velocity as it stood, 20 - 75 * 0.1 = 12.5, and then reduces it
        // by a twentieth, 75 * 0.95 = 71.25.
        EXPECT_NEAR(p.y, 12.5f, 1e-3);
        EXPECT_NEAR(p.bounceY, -71.25f, 1e-3);
        effect->update(10);
        // The same again: 12.5 - 71.25 * 0.1 = 5.375, and 71.25 * 0.95 = 67.6875.
        EXPECT_NEAR(p.y, 5.375f, 1e-3);
        EXPECT_NEAR(p.bounceY, -67.6875f, 1e-3);
        EXPECT_NEAR(p.x, 0.0f, 1e-4);
    }
}

TEST_F(ParticleModel, DrawingOrderBlendPassesAndFrames)
{
    api.pictures["a.png"] = RecordingParticleAPI::Picture{10, 10, 0, 0, 0, {}};
    // Four frames side by side, each 40 / 4 = 10 wide.
    api.pictures["strip.png"] = RecordingParticleAPI::Picture{40, 10, 0, 0, 0, {}};
    const std::string general = R"(maxParticles="1" numGenerateParticle="1" )" + kLongLife;
    const std::string size = R"( startSize0="10" startSize1="10" endSize="10")";
    auto effect = load(effectXml(
                           emitterXml(general, R"(partType="1" spriteName="a.png" blendType="2")" + size) +
                           emitterXml(general, R"(partType="2" spriteName="strip.png" blendType="1" animSpeed="10" numAnimFrame="4")" +
                                                   size)),
                       "order.ps");
    ASSERT_TRUE(effect);
    effect->update(10); // the strip's frame is 1
    api.ops.clear();
    effect->draw(api, false); // not mandatory, not forced: nothing
    // Even an effect that is not drawn closes the current batch and opens the next.
    EXPECT_EQ(api.ops, (std::vector<std::string>{"begin", "end", "begin"}));

    api.ops.clear();
    effect->draw(api, true);
    // The sequence of calls without colours and source rectangles, so that order and blending can
    // be compared exactly; where a call has no source part, the whole text is kept.
    std::vector<std::string> shape;
    for (const std::string& op : api.ops) {
        if (op.rfind("color", 0) != 0)
            shape.push_back(op.substr(0, op.find(" src")));
    }
    // The last emitter first; blend type 2 draws its particle twice.
    EXPECT_EQ(shape, (std::vector<std::string>{"begin", "blend 1", "part strip.png 0 0 10 10", "blend 0", "blend 0",
                                               "part a.png 0 0 10 10", "blend 1", "part a.png 0 0 10 10", "blend 0",
                                               "end", "begin"}));
    // Entry 3 of the full log is the strip's sprite, after the begin, the blend change and a
    // colour. An animation speed of 10 over 0.1 s gives frame 1, whose source starts at x = 10.
    EXPECT_NE(api.ops[3].find("src 10 0 10 10"), std::string::npos) << api.ops[3];

    // The whole frame reaching the frame count shows frame 0.
    for (int i = 0; i < 3; ++i)
        effect->update(10);
    // Four updates in all make 0.4 s * 10 = 4, which equals the frame count and so wraps to the
    // first frame.
    api.ops.clear();
    effect->draw(api, true);
    EXPECT_NE(api.ops[3].find("src 0 0 10 10"), std::string::npos) << api.ops[3];
}
