#pragma once

#include "graphics/ParticleEmitter.h"

#include <memory>
#include <vector>

class ParticleSystemAPI;

// The emitters of one effect file, in file order.
class ParticleEffect {
public:
    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // Emitters cloned in order, sprites loaded from the back end.
    std::unique_ptr<ParticleEffect> clone(ParticleSystemAPI& api) const;

    // Time in hundredths of a second.
    void update(float hundredths);
    // Drawn when `force` or the effect is mandatory: emitters from the file's
    // last to its first, so the first ends up on top.
    void draw(ParticleSystemAPI& api, bool force);
    void clearParticles();
    void stopEmitting();
    // Every emitter disabled and without particles (true without emitters).
    bool isFinished() const;
    int getLiveCount() const;

    ParticleEmitter& addEmitter();
    std::vector<std::unique_ptr<ParticleEmitter>>& getEmitters() { return emitters_; }
    const std::vector<std::unique_ptr<ParticleEmitter>>& getEmitters() const { return emitters_; }

    bool mandatory = false;

private:
    std::vector<std::unique_ptr<ParticleEmitter>> emitters_;
};
