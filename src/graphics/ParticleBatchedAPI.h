#pragma once

#include "graphics/ParticleOFAPI.h"
#include "graphics/ParticleQuad.h"

#include <map>
#include <vector>

// Collects an effect's sprites into one batch per image and draws each batch
// with as few GL calls as its size allows (500 quads a call) when the effect
// ends or the blending changes. One instance is shared by all particle widgets.
class ParticleBatchedAPI : public ParticleOFAPI {
public:
    static constexpr int kQuadsPerDraw = 500;

    ParticleBatchedAPI() = default;
    ParticleBatchedAPI(const ParticleBatchedAPI&) = delete;
    ParticleBatchedAPI& operator=(const ParticleBatchedAPI&) = delete;

    // The shared back end: made by the first call, deleted by the last release.
    static ParticleBatchedAPI* acquireShared();
    static void releaseShared();
    // The shared back end, if any (tests and the dump).
    static ParticleBatchedAPI* getShared();

    void setBlendMode(int mode) override;
    void setColor(float r, float g, float b, float a) override;
    void drawImage(Image* image, int x, int y, int width, int height) override;
    void drawImagePart(Image* image, const ParticleRect& destination, const ParticleRect& source) override;
    void drawImageRotated(Image* image, int x, int y, float angle, float scale) override;
    void drawImagePartRotated(Image* image, int x, int y, float angle, float scale,
                              const ParticleRect& source) override;
    void begin() override;
    void end() override;

    uint32_t getPackedColor() const { return color_; }
    // The quads collected for an image since the last flush.
    const std::vector<ParticleQuad>* getBatch(const Image* image) const;

private:
    void addQuad(Image* image, float x, float y, float halfW, float halfH, float angle);
    void flush();
    void dropBatches();

    uint32_t color_ = 0xFFFFFFFFu;
    // Entries keep their capacity from frame to frame; a batch is only cleared.
    std::map<const Image*, std::vector<ParticleQuad>> batches_;
};
