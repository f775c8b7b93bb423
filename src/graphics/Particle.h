#pragma once

class ParticleEmitter;
class ParticleSystemAPI;

struct ParticlePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One live particle of an emitter. With the emitter's posType 0, x and y are
// relative to the emitter position; with 1 they are absolute in the effect.
class Particle {
public:
    explicit Particle(ParticleEmitter& emitter) { spawn(emitter); }

    // Makes this a new-born particle of the emitter (a reused node starts
    // exactly as a fresh one).
    void spawn(ParticleEmitter& emitter);
    void update(const ParticlePoint& origin, float dt);
    void draw(ParticleSystemAPI& api, const ParticlePoint& origin);

    bool alive = true;
    float life = 0.0f;
    float age = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    float sizeSpeed = 0.0f;
    float frame = 0.0f;
    float color[4] = {0, 0, 0, 0};
    float colorSpeed1[4] = {0, 0, 0, 0};
    float colorSpeed2[4] = {0, 0, 0, 0};
    float dirX = 0.0f;
    float dirY = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float spin = 0.0f;
    float angle = 0.0f;
    float fallSpeed = 0.0f;
    float bounceX = 0.0f;
    float bounceY = 0.0f;
    ParticleEmitter* emitter = nullptr;
    // The next particle of the emitter's live or free list.
    Particle* next = nullptr;

private:
    void collide(const ParticlePoint& origin, float startX, float startY, float dt);
};
