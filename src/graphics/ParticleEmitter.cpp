/*
 * Runs the life cycle of an emitter's particles on two linked lists, live and free, that share
 * each particle's next pointer. update spawns a burst when the timer is due, moves every live
 * particle and shifts the dead ones to the free list, from which spawnOne takes nodes first. A
 * node is on one list at a time, and liveCount_ must change with the live list because the
 * particle limit and isFinished depend on it.
 */
#include "graphics/ParticleEmitter.h"

#include "graphics/ParticleEffect.h"

#include <cstdint>

ParticleEmitter::ParticleEmitter(ParticleEffect* effect) : effect_(effect) {}

ParticleEmitter::~ParticleEmitter()
{
    for (Particle* list : {live_, free_}) {
        while (list != nullptr) {
            // The link is read before the delete, as it lives inside the node.
            Particle* next = list->next;
            delete list;
            list = next;
        }
    }
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::clone(ParticleSystemAPI& api, ParticleEffect* effect) const
{
    auto copy = std::make_unique<ParticleEmitter>(effect);
    copy->settings = settings;
    copy->timer = timer;
    copy->enabled = enabled;
    copy->mask_ = mask_;
    copy->walls_ = walls_;
    // Unlike loadSprite, this leaves the copied frame count and partType as they are.
    copy->sprite_ = api.loadImage(settings.spriteName, false);
    return copy;
}

void ParticleEmitter::loadMask(ParticleSystemAPI& api, const std::string& name)
{
    settings.respMaskName = name;
    mask_.clear();
    if (name.empty())
        return;
    std::unique_ptr<ParticleSystemAPI::Image> image = api.loadImage(name, true);
    if (!image)
        return;
    const std::vector<uint8_t> pixels = image->copyPixels();
    const int bits = image->getBitsPerPixel();
    const long long width = image->getWidth();
    const long long height = image->getHeight();
    const long long pw = image->getPixelWidth();
    const long long ph = image->getPixelHeight();
    const long long k = bits / 8;
    // Guarantees that every pixel read below stays inside the buffer and has at least one byte.
    if (pixels.empty() || bits < 8 || pw <= 0 || ph <= 0 || static_cast<long long>(pixels.size()) < pw * ph * k)
        return;
    // The copy's own rows and columns, mapped onto the design size about the
    // centre: a mask found at another resolution level scans the same.
    for (long long i = 0; i < ph; ++i) {
        for (long long j = 0; j < pw; ++j) {
            const uint8_t* pixel = &pixels[static_cast<size_t>((i * pw + j) * k)];
            // A pixel becomes a spawn point when any of its bytes is non-zero.
            unsigned sum = 0;
            for (long long b = 0; b < k; ++b)
                sum += pixel[b];
            if (sum == 0)
                continue;
            MaskPoint point;
            // In a copy 200 pixels wide for a design width of 100, column 150 gives (150 - 100) *
            // 100 / 200 = 25.
            point.x = static_cast<int>((j - pw / 2) * width / pw);
            point.y = static_cast<int>((i - ph / 2) * height / ph);
            mask_.push_back(point);
        }
    }
}

void ParticleEmitter::loadSprite(ParticleSystemAPI& api, const std::string& name)
{
    sprite_.reset();
    settings.spriteName = name;
    sprite_ = api.loadImage(name, false);
    // The strip is taken as square frames side by side: 256 by 64 gives 4.
    if (sprite_ && sprite_->getHeight() != 0)
        settings.numAnimFrame = sprite_->getWidth() / sprite_->getHeight();
    else
        settings.partType = 0;
}

ParticlePoint ParticleEmitter::getOrigin() const
{
    if (settings.posType == 0)
        return ParticlePoint{settings.posX, settings.posY};
    return ParticlePoint{};
}

void ParticleEmitter::spawnOne()
{
    Particle* particle = free_;
    if (particle != nullptr) {
        free_ = particle->next;
        particle->spawn(*this);
    } else {
        particle = new Particle(*this);
    }
    particle->next = live_;
    live_ = particle;
    ++liveCount_;
}

void ParticleEmitter::update(ParticleEffect&, float dt)
{
    const ParticlePoint origin = getOrigin();
    timer += dt;
    // The timer restarts from zero, so a long step yields one burst at most. While disabled, no
    // burst starts but live particles still age below.
    if (timer >= settings.timeForGenerate && enabled) {
        timer = 0.0f;
        const int n = settings.numGenerateParticle;
        // A burst is spawned whole or not at all: with 998 live, a limit of 1000 and n of 3,
        // nothing appears. The 64-bit sum cannot overflow.
        if (n >= 1 && static_cast<int64_t>(liveCount_) + n <= static_cast<int64_t>(settings.maxParticles)) {
            for (int i = 0; i < n; ++i)
                spawnOne();
        }
    }
    // link points at the pointer leading to the current node, so unlinking works the same for the
    // first node as for later ones.
    Particle** link = &live_;
    while (Particle* particle = *link) {
        particle->update(origin, dt);
        if (particle->alive) {
            link = &particle->next;
            continue;
        }
        *link = particle->next;
        particle->next = free_;
        free_ = particle;
        --liveCount_;
    }
}

void ParticleEmitter::drawAll(ParticleSystemAPI& api, const ParticlePoint& origin)
{
    for (Particle* particle = live_; particle != nullptr; particle = particle->next)
        particle->draw(api, origin);
}

void ParticleEmitter::draw(ParticleSystemAPI& api, ParticleEffect&)
{
    const ParticlePoint origin = getOrigin();
    switch (settings.blendType) {
    case 0:
        api.setBlendMode(0);
        drawAll(api, origin);
        break;
    case 1:
        api.setBlendMode(1);
        drawAll(api, origin);
        api.setBlendMode(0);
        break;
    case 2:
        // Draws all particles twice, first in mode 0 and then in mode 1, and ends in mode 0 so
        // that the next emitter does not inherit mode 1.
        api.setBlendMode(0);
        drawAll(api, origin);
        api.setBlendMode(1);
        drawAll(api, origin);
        api.setBlendMode(0);
        break;
    default:
        break;
    }
}

void ParticleEmitter::clearParticles()
{
    // Moves nodes one by one to the free list, so the next spawns need no allocation.
    while (Particle* particle = live_) {
        live_ = particle->next;
        particle->next = free_;
        free_ = particle;
    }
    liveCount_ = 0;
}
