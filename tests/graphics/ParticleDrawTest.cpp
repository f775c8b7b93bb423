// The image-cache back ends on a headless GL frame: sprite names, batches,
// colours, turned quads, large batches and lost textures.
#include "HeadlessFrame.h"
#include "ParticleTestSupport.h"

#include "graphics/ParticleBatchedAPI.h"
#include "graphics/ParticleEffect.h"
#include "graphics/ScalingImage.h"
#include "math/ofMath.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds a particle environment to the drawing frame. The two nest: the environment is made after
// the frame's own set-up and released before its tear-down.
class ParticleDraw : public HeadlessFrame {
protected:
    void SetUp() override
    {
        HeadlessFrame::SetUp();
        env = std::make_unique<ParticleEnvironment>();
        // A fixed seed makes the random choices of the emitters the same in each run.
        ofSeedRandom(3);
    }
    void TearDown() override
    {
        // Released before the base class resets the drawing state and the data root.
        env.reset();
        HeadlessFrame::TearDown();
    }

    // Held by pointer so that its lifetime follows SetUp and TearDown; a plain member would be
    // built with the fixture object, before the base set-up has run.
    std::unique_ptr<ParticleEnvironment> env;
};

const ParticleOFAPI::OFImage& asOFImage(const std::unique_ptr<ParticleSystemAPI::Image>& image)
{
    // The cast is to a reference, so an image of another type throws and fails the test instead of
    // yielding null. The pointer passed in must not be null.
    return dynamic_cast<const ParticleOFAPI::OFImage&>(*image);
}

} // namespace

TEST_F(ParticleDraw, SpriteNamesStayInTheParticlesFolder)
{
    env->writePng("hi", "particles/x.png", 4, 4, {255, 0, 0, 255});
    ParticleOFAPI api;
    {
        // The path with its "data/particles/" prefix and the bare name must lead to one cache
        // entry. The second load raises that entry's count to 2, and leaving the block destroys
        // both images and brings it back to 0.
        auto image = api.loadImage("data/particles/x.png", false);
        EXPECT_EQ(asOFImage(image).getName(), "particles/x.png");
        EXPECT_TRUE(api.isImageValid(image.get()));
        EXPECT_EQ(env->cache().getReferenceCount("particles/x.png"), 1u);
        auto again = api.loadImage("x.png", false);
        EXPECT_EQ(env->cache().getReferenceCount("particles/x.png"), 2u);
    }
    EXPECT_EQ(env->cache().getReferenceCount("particles/x.png"), 0u);

    // A missing picture and a name that leaves the data folder: objects that hold nothing.
    auto missing = api.loadImage("nothing.png", false);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(api.isImageValid(missing.get()));
    // An image that holds nothing still reports 1 × 1, not 0 × 0; validity has to be asked of the
    // API, not read from the size.
    EXPECT_EQ(missing->getWidth(), 1);
    EXPECT_EQ(missing->getHeight(), 1);
    EXPECT_EQ(missing->getBitsPerPixel(), 0);
    EXPECT_TRUE(missing->copyPixels().empty());
    // Names are resolved from the particles folder, so two steps up leave the data folder. The
    // third name goes down one folder and up three, which a look at its beginning alone would not
    // reveal.
    for (const char* name : {"../../x.png", "data/particles/../../x.png", "a/../../../x.png"}) {
        StdoutCapture capture;
        auto refused = api.loadImage(name, false);
        std::string log = capture.finish();
        ASSERT_TRUE(refused) << name;
        EXPECT_FALSE(api.isImageValid(refused.get())) << name;
        EXPECT_NE(log.find("leaves the data folder"), std::string::npos) << name << ": " << log;
    }
    // Going up is accepted as long as the result stays inside: "a/.." cancels out.
    EXPECT_EQ(ParticleOFAPI::imageCacheName("a/../b.png"), "particles/b.png");
}

TEST_F(ParticleDraw, MaskFromAFallBackLevelIsScannedWithinItsCopy)
{
    // 4 × 2 design units only as a 2 × 1 picture at the level of scale 2.
    env->writePng("lo", "particles/mask.png", 2, 1, {0, 0, 0, 0}, {{0, 0}, {1, 0}});
    // This one exists at the full 4 × 2 size with a single set pixel, so its point can be checked
    // exactly.
    env->writePng("hi", "particles/exact.png", 4, 2, {0, 0, 0, 0}, {{0, 0}});
    ParticleOFAPI api;
    auto effect = ParticleEffectLoader::load(
        env->write("hi", "mask.ps",
                   effectXml(emitterXml("", R"(typeResp="2" respMaskName="mask.png")") +
                             emitterXml("", R"(typeResp="2" respMaskName="exact.png")"))),
        api);
    ASSERT_TRUE(effect);
    const auto& points = effect->getEmitters()[0]->getMaskPoints();
    // Both pixels of the small copy are set, hence two points. They must lie within half the
    // design size about the centre, 2 across and 1 down.
    ASSERT_EQ(points.size(), 2u);
    for (const auto& point : points) {
        EXPECT_TRUE(point.x >= -2 && point.x <= 2) << point.x;
        EXPECT_TRUE(point.y >= -1 && point.y <= 1) << point.y;
    }
    const auto& exact = effect->getEmitters()[1]->getMaskPoints();
    ASSERT_EQ(exact.size(), 1u);
    // Points are measured from the centre: the top-left pixel of a 4 × 2 mask is at 0 - 4 / 2 = -2
    // and 0 - 2 / 2 = -1.
    EXPECT_EQ(exact[0].x, -2);
    EXPECT_EQ(exact[0].y, -1);
}

TEST_F(ParticleDraw, BatchedQuadsCarryColourAndTurnAboutTheirCentre)
{
    env->writePng("hi", "particles/bar.png", 20, 10, {255, 255, 255, 255});
    ParticleBatchedAPI api;
    auto bar = api.loadImage("bar.png", false);
    ASSERT_TRUE(api.isImageValid(bar.get()));
    api.begin();
    api.setColor(1.0f, 0.5f, 0.25f, 1.0f);
    api.drawImage(bar.get(), 50, 40, 20, 10);
    const float angle = 0.5f;
    api.drawImageRotated(bar.get(), 100, 60, angle, 1.0f);
    // The batch can be inspected just between begin() and end(), because the flush empties it.
    const std::vector<ParticleQuad>* batch = api.getBatch(bar.get());
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->size(), 2u);
    uint8_t bytes[4];
    // Copying the bytes out tests their order in memory, which is what GL reads, whatever the byte
    // order of the host. Components are rounded: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 =
    // 63.75 becomes 64.
    std::memcpy(bytes, &(*batch)[0].color, 4);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 128, 64, 255}));
    // The position given is the centre: the left edge is at 50 - 20 / 2 = 40 and the bottom edge
    // at 40 + 10 / 2 = 45.
    EXPECT_FLOAT_EQ((*batch)[0].corners[0].x, 40.0f);
    EXPECT_FLOAT_EQ((*batch)[0].corners[2].y, 45.0f);

    // Corner offsets from the centre of the 20 × 10 picture, in the order the quad stores them:
    // top left, top right, bottom right, bottom left.
    const float halves[4][2] = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
    for (int i = 0; i < 4; ++i) {
        const float u = halves[i][0];
        const float v = halves[i][1];
        // Each corner is the offset (u, v) turned by the angle and then moved to the centre, so an
        // error in the pivot or in the sense of rotation shows up here.
        EXPECT_NEAR((*batch)[1].corners[i].x, 100 + std::cos(angle) * u - std::sin(angle) * v, 1e-4) << i;
        EXPECT_NEAR((*batch)[1].corners[i].y, 60 + std::sin(angle) * u + std::cos(angle) * v, 1e-4) << i;
    }

    // The flush draws both quads as four triangles and forgets them.
    api.end();
    // Both quads use the same picture and so share one draw call, with six vertices each.
    ASSERT_EQ(GlCalls::get().draws.size(), 1u);
    EXPECT_EQ(GlCalls::get().draws[0].count, 12);
    EXPECT_EQ(GlCalls::get().draws[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(api.getBatch(bar.get()), nullptr);
    // The rectangle lands where the quad said, in the colour it carried.
    EXPECT_TRUE(near(pixel(50, 40), Rgba{255, 128, 64, 255}, 2));
}

TEST_F(ParticleDraw, AThousandSpritesTakeTwoDrawsAndLostTexturesAreRebuilt)
{
    env->writePng("hi", "particles/gfx_spot_01.png", 8, 8, {255, 255, 0, 255});
    ParticleBatchedAPI api;
    // One update has to yield the full thousand: the emitter may create 1000 at once, and the
    // lifetime of 9 keeps them alive for the draws below.
    auto effect = ParticleEffectLoader::load(
        env->write("hi", "many.ps",
                   effectXml(emitterXml(R"(maxParticles="1000" numGenerateParticle="1000" minLifeTime="9" )"
                                        R"(maxLifeTime="9")",
                                        R"(partType="1" spriteName="data/particles/gfx_spot_01.png" blendType="0" )"
                                        R"(posX="128" posY="128" quadRespSizeX="100" quadRespSizeY="100" )"
                                        R"(startSize0="4" startSize1="4" endSize="4" color1A="1" color2A="1" )"
                                        R"(color3A="1" color1R="1" color2R="1" color3R="1")"))),
        api);
    ASSERT_TRUE(effect);
    effect->update(1);
    ASSERT_EQ(effect->getLiveCount(), 1000);
    effect->draw(api, true);
    std::vector<GLsizei> counts;
    for (const auto& draw : GlCalls::get().draws)
        counts.push_back(draw.count);
    // Each draw carries 500 quads of six vertices, so a thousand sprites need two.
    EXPECT_EQ(counts, (std::vector<GLsizei>{3000, 3000}));

    // The texture deleted behind the image's back is rebuilt before it is bound.
    ScalingImage* picture = env->cache().getImage("particles/gfx_spot_01.png");
    ASSERT_NE(picture, nullptr);
    GLuint lost = picture->getTextureReference().getTextureData().textureName;
    // Deleting the name directly in GL leaves the picture unaware of the loss, as happens when a
    // context loses its textures.
    glDeleteTextures(1, &lost);
    ASSERT_FALSE(picture->getTextureReference().isValid());
    // The calls of the first draw are dropped, so the checks below see the second one alone.
    GlCalls::get().reset();
    effect->draw(api, true);
    EXPECT_TRUE(picture->getTextureReference().isValid());
    ASSERT_FALSE(GlCalls::get().binds.empty());
    // The name is read again after the draw, since GL may give the rebuilt texture a different one
    // from the deleted name.
    EXPECT_EQ(GlCalls::get().binds.back(), picture->getTextureReference().getTextureData().textureName);
    ASSERT_EQ(GlCalls::get().draws.size(), 2u);
    EXPECT_EQ(GlCalls::get().draws[0].boundTexture, picture->getTextureReference().getTextureData().textureName);
    env->cache().releaseImage("particles/gfx_spot_01.png");
}
