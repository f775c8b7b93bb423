/*
 * Runs one particle: spawn draws its starting values from the emitter's settings, update ages and
 * moves it, collide bounces it off walls or ends it, and draw paints it. The position is relative
 * to the emitter; the origin is added for walls and drawing, so particles follow a moving origin.
 * spawn has to come first, since the other methods read the emitter it stores.
 */
#include "graphics/Particle.h"

#include "core/Rounding.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemAPI.h"
#include "math/ofMath.h"

#include <cmath>
#include <cstdlib>

namespace {

// 2^-31: rand() over its range.
constexpr double kRandScale = 1.0 / 2147483648.0;

// Moves a value by speed × dt and holds it at the target once it passes it.
void approach(float& value, float speed, float dt, float target)
{
    value += speed * dt;
    // The sign of the speed tells which side counts as past the target: 0.9 moving at 0.5 for 0.4
    // reaches 1.1 and is held at a target of 1. A speed of 0 changes nothing.
    if (speed > 0.0f && value > target)
        value = target;
    else if (speed < 0.0f && value < target)
        value = target;
}

float centredRand(float extent)
{
    // Where RAND_MAX is 2147483647, the result lies between about minus and plus half the extent:
    // -50 to 50 for 100.
    return extent * static_cast<float>(static_cast<double>(std::rand() - 1073741823) * kRandScale);
}

} // namespace

void Particle::spawn(ParticleEmitter& owner)
{
    const ParticleEmitter::Settings& s = owner.settings;
    emitter = &owner;
    alive = true;
    life = s.minLifeTime + (s.maxLifeTime - s.minLifeTime) * ofRandomuf();
    age = 0.0f;

    switch (s.typeResp) {
    case 1: {
        // A random angle and radius inside a disc; as the radius is uniform, points lie denser
        // towards the centre.
        float a = ofRandomuf() * 3.14f * 2.0f;
        float radius = s.sphereRespRad * ofRandomuf();
        x = std::cos(a) * radius;
        y = std::sin(a) * radius;
        break;
    }
    case 2: {
        const auto& mask = owner.getMaskPoints();
        if (mask.empty()) {
            x = 0.0f;
            y = 0.0f;
        } else {
            float r = ofRandomuf();
            // With 5 points, 0.5 gives 2.5 and so index 2. The clamp below covers a random value
            // of exactly 1, which would give 5.
            auto index = static_cast<long>(r * static_cast<float>(mask.size()));
            if (index < 0)
                index = 0;
            if (index > static_cast<long>(mask.size()) - 1)
                index = static_cast<long>(mask.size()) - 1;
            x = static_cast<float>(mask[static_cast<size_t>(index)].x);
            y = static_cast<float>(mask[static_cast<size_t>(index)].y);
        }
        break;
    }
    default:
        x = centredRand(s.quadRespSizeX);
        y = centredRand(s.quadRespSizeY);
        break;
    }
    if (s.posType == 1) {
        x += s.posX;
        y += s.posY;
    }

    size = s.startSize0 + (s.startSize1 - s.startSize0) * ofRandomuf();
    // Chosen so that the size arrives at endSize as life ends: from 10 to 30 over 4 seconds is 5
    // per second.
    sizeSpeed = (s.endSize - size) / life;
    frame = s.bRndStartFrame ? static_cast<float>(s.numAnimFrame) * ofRandomuf() : 0.0f;

    for (int i = 0; i < 4; ++i) {
        color[i] = s.color1[i];
        // The first phase takes this share of the life. With a life of 2 and a share of 0.25,
        // color1 turns into color2 in 0.5 seconds and color2 into color3 in the remaining 1.5.
        float first = i < 3 ? s.dtColor : s.dtAlpha;
        colorSpeed1[i] = (s.color2[i] - s.color1[i]) / (life * first);
        colorSpeed2[i] = (s.color3[i] - s.color2[i]) / (life * (1.0f - first));
    }

    // The second value is a span added to the first, not an upper end as with startSize1: 1 and 2
    // give angles from 1 to 3. The speed and acceleration below work the same way.
    float a = s.startAngleMove0 + s.startAngleMove1 * ofRandomuf();
    float dx = std::cos(a);
    float dy = -std::sin(a);
    float length = std::sqrt(dx * dx + dy * dy);
    dirX = dx / length;
    dirY = dy / length;
    speed = s.startSpeed0 + s.startSpeed1 * ofRandomuf();
    acceleration = s.acceleration0 + s.acceleration1 * ofRandomuf();
    spin = s.speedRotation;
    angle = 0.0f;
    fallSpeed = 0.0f;
    bounceX = 0.0f;
    bounceY = 0.0f;
}

void Particle::update(const ParticlePoint& origin, float dt)
{
    const ParticleEmitter::Settings& s = emitter->settings;
    age += dt;
    if (age >= life) {
        alive = false;
        return;
    }
    // The position before the move, kept so that collide can test the whole path of this step and
    // not just its end.
    const float startX = x + origin.x;
    const float startY = y + origin.y;

    for (int i = 0; i < 4; ++i) {
        float split = i < 3 ? s.dtColor : s.dtAlpha;
        if (age < life * split)
            approach(color[i], colorSpeed1[i], dt, s.color2[i]);
        else
            approach(color[i], colorSpeed2[i], dt, s.color3[i]);
    }
    frame += s.animSpeed * dt;
    approach(size, sizeSpeed, dt, s.endSize);

    x += dirX * speed * dt;
    y += dirY * speed * dt;
    x += s.windDirX * s.windForce * dt;
    y += s.windDirY * s.windForce * dt;
    // The position uses the fall speed and speed from before this step; both are raised
    // afterwards. With dt 0.1, a gravityForce of 2 adds 2 to fallSpeed.
    y += fallSpeed * dt;
    fallSpeed += dt * 10.0f * s.gravityForce;
    speed += dt * 100.0f * acceleration;
    angle -= spin * dt;

    if (s.bRotateMoveVector) {
        float turn = spin * dt;
        float c = std::cos(turn);
        float sn = std::sin(turn);
        float nx = c * dirX - sn * dirY;
        float ny = sn * dirX + c * dirY;
        // Scaling back to length 1 keeps rounding errors of repeated turns from changing the
        // speed.
        float length = std::sqrt(nx * nx + ny * ny);
        dirX = nx / length;
        dirY = ny / length;
    }

    if (!s.bDestroyForCollision) {
        x += bounceX * dt;
        y += bounceY * dt;
        // The decay is per update and not scaled by dt: 100 becomes 95, then 90.25.
        bounceX *= 0.95f;
        bounceY *= 0.95f;
    }

    if (!emitter->getWalls().empty())
        collide(origin, startX, startY, dt);
}

void Particle::collide(const ParticlePoint& origin, float startX, float startY, float dt)
{
    const ParticleEmitter::Settings& s = emitter->settings;
    const float endX = x + origin.x;
    const float endY = y + origin.y;
    const float mx = endX - startX;
    const float my = endY - startY;
    const float length = std::sqrt(mx * mx + my * my);
    if (!(length > 0.0f))
        return; // a particle that did not move hits nothing
    const float ux = mx / length;
    const float uy = my / length;
    const float bounceSpeed = std::fabs(length * 0.75f / dt);

    for (const ParticleWall& wall : emitter->getWalls()) {
        // Points form an open line: the last is not joined to the first. Writing i + 1 keeps the
        // test right for an empty wall, where size() - 1 would wrap around.
        for (size_t i = 0; i + 1 < wall.points.size(); ++i) {
            const ParticlePoint& a = wall.points[i];
            const ParticlePoint& b = wall.points[i + 1];
            const float ex = b.x - a.x;
            const float ey = b.y - a.y;
            const float denominator = mx * ey - my * ex;
            // A segment of zero length also gives 0 here, which keeps sLength below from being 0.
            if (denominator == 0.0f)
                continue; // parallel
            const float qx = a.x - startX;
            const float qy = a.y - startY;
            // t is the hit's place along the particle's step and u its place along the segment;
            // both must lie in 0 to 1. A step from (0,0) to (10,0) against a wall from (5,-5) to
            // (5,5) gives 0.5 for both.
            const float t = (qx * ey - qy * ex) / denominator;
            const float u = (qx * my - qy * mx) / denominator;
            if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
                continue;
            x = startX - origin.x;
            y = startY - origin.y;
            if (s.bDestroyForCollision) {
                alive = false;
                continue;
            }
            const float sx0 = a.x - b.x;
            const float sy0 = a.y - b.y;
            const float sLength = std::sqrt(sx0 * sx0 + sy0 * sy0);
            const float sx = sx0 / sLength;
            const float sy = sy0 / sLength;
            const float dot = sx * ux + sy * uy;
            // Mirrors the direction at the wall by keeping the part along it and reversing the
            // part across it: (0.6, 0.8) against a horizontal wall becomes (0.6, -0.8).
            float rx = 2.0f * dot * sx - ux;
            float ry = 2.0f * dot * sy - uy;
            const float rLength = std::sqrt(rx * rx + ry * ry);
            rx /= rLength;
            ry /= rLength;
            bounceX = rx * bounceSpeed;
            bounceY = ry * bounceSpeed;
            fallSpeed = 0.0f;
            // From here bounceX and bounceY carry the motion, at three quarters of the speed of
            // the step that hit.
            speed = 0.0f;
        }
    }
}

void Particle::draw(ParticleSystemAPI& api, const ParticlePoint& origin)
{
    const ParticleEmitter::Settings& s = emitter->settings;
    const int px = roundToInt(x + origin.x);
    const int py = roundToInt(y + origin.y);
    const int side = roundToInt(size);
    api.setColor(color[0], color[1], color[2], color[3]);

    ParticleSystemAPI::Image* sprite = emitter->getSprite();
    const int type = s.partType;
    if ((type == 1 || type == 2) && sprite != nullptr) {
        const int h = sprite->getHeight();
        ParticleRect source{0, 0, h, h};
        if (type == 2) {
            if (truncToInt(frame) >= s.numAnimFrame)
                frame = 0.0f;
            // Frames lie side by side as squares of the sprite's height: frame 3 at height 64
            // starts at x 192. The product is formed in long long so that it cannot overflow
            // before the clamp.
            source.x = clampToInt(static_cast<long long>(truncToInt(frame)) * h);
        }
        if (angle == 0.0f)
            api.drawImagePart(sprite, ParticleRect{px, py, side, side}, source);
        else
            api.drawImagePartRotated(sprite, px, py, angle, size / static_cast<float>(h), source);
    } else if (type >= 0 && type <= 2) {
        api.drawRect(clampToInt(static_cast<long long>(px) - side / 2),
                     clampToInt(static_cast<long long>(py) - side / 2), side, side);
    }
}
