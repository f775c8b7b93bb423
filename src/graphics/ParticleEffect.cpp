/*
 * Passes each call on to the emitters that the effect owns and combines their answers. Every
 * emitter is held by its own heap allocation, so references from addEmitter survive later
 * additions. Emitters get a plain pointer back to their effect, which is why clone hands them the
 * new copy.
 */
#include "graphics/ParticleEffect.h"

#include "graphics/ParticleSystemAPI.h"

std::unique_ptr<ParticleEffect> ParticleEffect::clone(ParticleSystemAPI& api) const
{
    auto copy = std::make_unique<ParticleEffect>();
    copy->mandatory = mandatory;
    copy->emitters_.reserve(emitters_.size());
    for (const auto& emitter : emitters_)
        copy->emitters_.push_back(emitter->clone(api, copy.get()));
    return copy;
}

ParticleEmitter& ParticleEffect::addEmitter()
{
    emitters_.push_back(std::make_unique<ParticleEmitter>(this));
    return *emitters_.back();
}

void ParticleEffect::update(float hundredths)
{
    // Emitters count in seconds: 5 hundredths become 0.05.
    const auto seconds = static_cast<float>(static_cast<double>(hundredths) * 0.01);
    for (auto& emitter : emitters_)
        emitter->update(*this, seconds);
}

void ParticleEffect::draw(ParticleSystemAPI& api, bool force)
{
    api.begin();
    if (force || mandatory) {
        for (size_t i = emitters_.size(); i > 0; --i)
            emitters_[i - 1]->draw(api, *this);
    }
    // Draws what a batching back end has collected, then leaves it open again for whatever is
    // drawn next.
    api.end();
    api.begin();
}

void ParticleEffect::clearParticles()
{
    for (auto& emitter : emitters_)
        emitter->clearParticles();
}

void ParticleEffect::stopEmitting()
{
    for (auto& emitter : emitters_)
        emitter->enabled = false;
}

bool ParticleEffect::isFinished() const
{
    for (const auto& emitter : emitters_) {
        if (!emitter->isFinished())
            return false;
    }
    return true;
}

int ParticleEffect::getLiveCount() const
{
    int count = 0;
    for (const auto& emitter : emitters_)
        count += emitter->getLiveCount();
    return count;
}
