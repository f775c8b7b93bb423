#pragma once

#include "graphics/Particle.h"
#include "graphics/ParticleSystemAPI.h"
#include "graphics/ParticleWall.h"

#include <memory>
#include <string>
#include <vector>

class ParticleEffect;

// One emitter of an effect: spawns particles at a timed rate in a spawn area,
// moves, colours and draws them. Dead particles' nodes are kept on a free list
// and reused for new ones, so a steady effect allocates nothing.
class ParticleEmitter {
public:
    // The settings of an effect file's emitter, with their defaults.
    struct Settings {
        std::string name = "Emitter";
        int maxParticles = 1000;
        float timeForGenerate = 0.01f;
        int numGenerateParticle = 3;
        float minLifeTime = 2.0f;
        float maxLifeTime = 3.0f;
        int partType = 1; // 0 square, 1 sprite, 2 sprite strip
        float posX = 0.0f;
        float posY = 0.0f;
        float startSize0 = 8.0f;
        float startSize1 = 32.0f;
        float endSize = 4.0f;
        int typeResp = 0; // 0 rectangle, 1 disc, 2 mask
        float quadRespSizeX = 5.0f;
        float quadRespSizeY = 5.0f;
        float sphereRespRad = 100.0f;
        std::string respMaskName;
        std::string spriteName = "data/particles/gfx_spot_01.png";
        int numAnimFrame = 0;
        float animSpeed = 8.0f;
        bool bRndStartFrame = false;
        int blendType = 2; // 0 alpha, 1 additive, 2 both
        float color1[4] = {1.0f, 0.5f, 0.2f, 0.0f};
        float color2[4] = {0.5f, 0.35f, 0.35f, 1.0f};
        float color3[4] = {0.0f, 0.2f, 0.5f, 0.0f};
        float dtColor = 0.5f;
        float dtAlpha = 0.3f;
        float startAngleMove0 = 80.0f * 3.14f / 180.0f;
        float startAngleMove1 = 20.0f * 3.14f / 180.0f;
        float startSpeed0 = 10.0f;
        float startSpeed1 = 20.0f;
        float acceleration0 = 0.2f;
        float acceleration1 = 0.3f;
        int posType = 1; // 0 particles move with the emitter, 1 they stay
        float speedRotation = 0.0f;
        bool bRotateMoveVector = false;
        float gravityForce = 0.0f;
        float windDirX = 1.0f;
        float windDirY = 0.0f;
        float windForce = 0.0f;
        bool bDestroyForCollision = false;
    };

    struct MaskPoint {
        int x = 0;
        int y = 0;
    };

    explicit ParticleEmitter(ParticleEffect* effect = nullptr);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Settings, mask, walls, timer and enabled flag copied; no particles; the
    // sprite loaded anew from the back end.
    std::unique_ptr<ParticleEmitter> clone(ParticleSystemAPI& api, ParticleEffect* effect) const;

    // Stores the name and scans the mask's non-empty pixels into points
    // relative to the centre, in design units.
    void loadMask(ParticleSystemAPI& api, const std::string& name);
    // Releases the previous sprite, stores the name and loads it; the frame
    // count follows its proportions, or the emitter turns to plain squares
    // when the back end has no image.
    void loadSprite(ParticleSystemAPI& api, const std::string& name);

    void update(ParticleEffect& effect, float dt);
    void draw(ParticleSystemAPI& api, ParticleEffect& effect);
    // Deletes the live particles (their nodes stay for reuse).
    void clearParticles();
    bool isFinished() const { return !enabled && liveCount_ == 0; }

    ParticlePoint getOrigin() const;
    int getLiveCount() const { return liveCount_; }
    // Newest first.
    Particle* getFirstParticle() const { return live_; }
    ParticleSystemAPI::Image* getSprite() const { return sprite_.get(); }
    const std::vector<MaskPoint>& getMaskPoints() const { return mask_; }
    std::vector<ParticleWall>& getWalls() { return walls_; }
    const std::vector<ParticleWall>& getWalls() const { return walls_; }
    ParticleEffect* getEffect() const { return effect_; }

    Settings settings;
    float timer = 0.0f;
    bool enabled = true;

private:
    void spawnOne();
    void drawAll(ParticleSystemAPI& api, const ParticlePoint& origin);

    Particle* live_ = nullptr;
    Particle* free_ = nullptr;
    int liveCount_ = 0;
    std::vector<MaskPoint> mask_;
    std::unique_ptr<ParticleSystemAPI::Image> sprite_;
    std::vector<ParticleWall> walls_;
    ParticleEffect* effect_ = nullptr;
};
