/*
 * Builds the tile animations by queuing move, scale, rotate and alpha effectors on sprites;
 * nothing is drawn or advanced here. Small helpers add one effector, the squash and approach
 * functions combine them, and the match, flinch, lunge, hint and burst functions lay those out on
 * a timeline of start times. Positions are read when a function is called, so a sprite must stand
 * at its rest position first. A null sprite is accepted and gets no effectors.
 */
#include "minigames/directmatch/TileAnimations.h"

#include "graphics/graphic/AlphaEffector.h"
#include "graphics/graphic/Effector.h"
#include "graphics/graphic/FullArc.h"
#include "graphics/graphic/MoveEffector.h"
#include "graphics/graphic/RotateEffector.h"
#include "graphics/graphic/ScaleEffector.h"
#include "graphics/graphic/SinDiminish.h"
#include "graphics/graphic/SinExpand.h"
#include "minigames/directmatch/LayoutMatchDirect.h"
#include "minigames/directmatch/RenderedMatch2Element.h"

#include <cmath>
#include <numbers>

namespace zo_directmatch {

namespace {

// Differences below this count as no movement, which also keeps direction from dividing by zero.
constexpr float kUnmoved = 0.0001f;
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisBoth = 2;

enum class Ease { Diminish, Expand, Arc };

graphic::modifiers::BaseModifier* makeModifier(Ease ease)
{
    switch (ease) {
    case Ease::Diminish:
        return new graphic::modifiers::SinDiminish();
    case Ease::Expand:
        return new graphic::modifiers::SinExpand();
    case Ease::Arc:
        return new graphic::modifiers::FullArc();
    }
    return nullptr;
}

void addMove(RenderedMatch2Element* sprite, float start, float end, const ofPoint& from, const ofPoint& to, Ease ease)
{
    sprite->addEffector(new graphic::MoveEffector(start, end, false, from, to, makeModifier(ease)));
}

void addScale(RenderedMatch2Element* sprite, float start, float end, float from, float to, int axis, Ease ease)
{
    sprite->addEffector(new graphic::ScaleEffector(start, end, false, from, to, 0, axis, makeModifier(ease)));
}

int otherAxis(int axis)
{
    return axis == kAxisX ? kAxisY : kAxisX;
}

// The end point of an approach (`offset` short of p, from c) or of a dodge
// (`offset` from c, away from p); an unmoved axis keeps c's coordinate.
ofPoint approachPoint(const ofPoint& c, const ofPoint& p, const ofPoint& offset, bool towards)
{
    const ofPoint u = direction(ofPoint(p.x - c.x, p.y - c.y));
    const ofPoint base = towards ? p : c;
    ofPoint e = c;
    // From c = (0, 0) to p = (80, 0) with an offset of 15, an approach ends at x = 65 and a dodge
    // at x = -15; y stays 0.
    if (u.x != 0.0f)
        e.x = base.x - u.x * offset.x;
    if (u.y != 0.0f)
        e.y = base.y - u.y * offset.y;
    return e;
}

// Starts the tiles 0.125 apart, from either end of the list. Three tiles with fromLast and start
// 0.375 begin as index 2 at 0.375, index 1 at 0.5 and index 0 at 0.625. A null entry still uses up
// its slot.
void spinLine(const std::vector<RenderedMatch2Element*>& tiles, bool fromLast, float start, int direction)
{
    float at = start;
    const size_t n = tiles.size();
    for (size_t i = 0; i < n; ++i) {
        RenderedMatch2Element* tile = tiles[fromLast ? n - 1 - i : i];
        animateSpinOut(tile, at, direction);
        at += 0.125f;
    }
}

void burstResult(RenderedMatch2Element* sprite, const ofPoint& centre, float from)
{
    if (sprite == nullptr)
        return;
    sprite->setPosition(centre);
    if (from > 0.0f) {
        // A delayed result stays invisible until a zero-length alpha effector switches it to 255
        // at its start time.
        sprite->setAlpha(0);
        sprite->addEffector(new graphic::AlphaEffector(from, from, false, 255.0f, 255.0f));
    }
    addScale(sprite, from, from + 0.5f, 1.5f, 0.01f, kAxisBoth, Ease::Diminish);
}

} // namespace

// Picks the axis with the larger distance; a tie, including two equal points, gives kAxisY.
int moveAxis(const ofPoint& c, const ofPoint& p)
{
    return std::fabs(c.x - p.x) <= std::fabs(c.y - p.y) ? kAxisY : kAxisX;
}

// Gives the sign of each axis separately, so (30, -80) becomes (1, -1) and not a unit-length
// vector.
ofPoint direction(const ofPoint& v)
{
    ofPoint u(0.0f, 0.0f);
    if (std::fabs(v.x) >= kUnmoved)
        u.x = v.x / std::fabs(v.x);
    if (std::fabs(v.y) >= kUnmoved)
        u.y = v.y / std::fabs(v.y);
    return u;
}

ofPoint approachOffset(const LayoutMatchDirect& screen)
{
    const float w = static_cast<float>(screen.getCellWidth());
    const float h = static_cast<float>(screen.getCellHeight());
    // A quarter of the cell less a quarter of that: 80 gives 20 - 5 = 15.
    return ofPoint(w * 0.25f - w * 0.25f * 0.25f, h * 0.25f - h * 0.25f * 0.25f);
}

// Moves the sprite while scaling it to squash along the given axis and to 1.2 across it. It ends
// deformed, so animateSquashReturn has to follow if the tile is to be kept.
void animateSquashMove(RenderedMatch2Element* sprite, const ofPoint& from, const ofPoint& to, int axis,
                       float duration, float start, float squash)
{
    if (sprite == nullptr)
        return;
    addMove(sprite, start, start + duration, from, to, Ease::Diminish);
    addScale(sprite, start, start + duration, 1.0f, squash, axis, Ease::Diminish);
    addScale(sprite, start, start + duration, 1.0f, 1.2f, otherAxis(axis), Ease::Diminish);
}

// Takes the same from and to as the outward move and swaps them itself, so the sprite ends at from
// with scale 1.
void animateSquashReturn(RenderedMatch2Element* sprite, const ofPoint& from, const ofPoint& to, int axis,
                         float duration, float start, float squash)
{
    if (sprite == nullptr)
        return;
    addMove(sprite, start, start + duration, to, from, Ease::Expand);
    addScale(sprite, start, start + duration, squash, 1.0f, axis, Ease::Expand);
    addScale(sprite, start, start + duration, 1.2f, 1.0f, otherAxis(axis), Ease::Expand);
}

void animateApproach(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float duration)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    animateSquashMove(sprite, c, approachPoint(c, point, offset, true), moveAxis(c, point), duration, 0.0f, 0.45f);
}

// Queue it together with animateApproach, before the sprite has moved: both derive the end point
// from the current position. The halves join when start equals the approach's duration.
void animateApproachReturn(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float start,
                           float duration)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    animateSquashReturn(sprite, c, approachPoint(c, point, offset, true), moveAxis(c, point), duration, start, 0.45f);
}

void animateDodge(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float duration)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    animateSquashMove(sprite, c, approachPoint(c, point, offset, false), moveAxis(c, point), duration, 0.0f, 0.45f);
}

void animateDodgeReturn(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float start,
                        float duration)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    animateSquashReturn(sprite, c, approachPoint(c, point, offset, false), moveAxis(c, point), duration, start,
                        0.45f);
}

// Knocks the sprite away from point and lets it swing back past its place. With distance 7, start
// 0.5 and duration 0.5 it is 7 out at 0.625, 3.5 past its place on the other side at 0.875 and
// home at 1.0.
void animateBump(RenderedMatch2Element* sprite, const ofPoint& point, float start, float duration, float distance)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    const ofPoint u = direction(ofPoint(c.x - point.x, c.y - point.y));
    const ofPoint l(u.x * distance, u.y * distance);
    const ofPoint out(c.x + l.x, c.y + l.y);
    const ofPoint back(c.x - l.x / 2.0f, c.y - l.y / 2.0f);
    addMove(sprite, start, start + duration / 4.0f, c, out, Ease::Diminish);
    addMove(sprite, start + duration / 4.0f, start + 3.0f * duration / 4.0f, out, back, Ease::Arc);
    addMove(sprite, start + 3.0f * duration / 4.0f, start + duration, back, c, Ease::Arc);
}

// Dips and flattens the tile for 0.0625, then undoes both in the next 0.0625, so it ends where it
// began at scale 1.
void animateLanding(RenderedMatch2Element* sprite)
{
    if (sprite == nullptr)
        return;
    const ofPoint c = sprite->getPosition();
    const ofPoint dip(c.x, c.y + 13.0f);
    addMove(sprite, 0.0f, 0.0625f, c, dip, Ease::Diminish);
    addScale(sprite, 0.0f, 0.0625f, 1.0f, 0.75f, kAxisY, Ease::Diminish);
    addScale(sprite, 0.0f, 0.0625f, 1.0f, 1.2f, kAxisX, Ease::Diminish);
    addMove(sprite, 0.0625f, 0.125f, dip, c, Ease::Arc);
    addScale(sprite, 0.0625f, 0.125f, 0.75f, 1.0f, kAxisY, Ease::Arc);
    addScale(sprite, 0.0625f, 0.125f, 1.2f, 1.0f, kAxisX, Ease::Arc);
}

void animateMatch(const LayoutMatchDirect& screen, RenderedMatch2Element* a, RenderedMatch2Element* b)
{
    if (a == nullptr || b == nullptr)
        return;
    const ofPoint offset = approachOffset(screen);
    // Read before a gets its effectors, so that b dodges from a's starting point.
    const ofPoint pa = a->getPosition();
    animateApproach(a, b->getPosition(), offset, 0.25f);
    animateDodge(b, pa, offset, 0.25f);
}

// Dodges until 0.125, returns until 0.25, then bumps until 0.375.
void animateFlinch(const LayoutMatchDirect& screen, const ofPoint& point, RenderedMatch2Element* sprite)
{
    const ofPoint offset = approachOffset(screen);
    animateDodge(sprite, point, offset, 0.125f);
    animateDodgeReturn(sprite, point, offset, 0.125f, 0.125f);
    animateBump(sprite, point, 0.25f, 0.125f, 13.0f);
}

// Out and back takes 0.25, so it ends 0.125 before the flinch of the tile it hits.
void animateLunge(const LayoutMatchDirect& screen, const ofPoint& point, RenderedMatch2Element* sprite)
{
    const ofPoint offset = approachOffset(screen);
    animateApproach(sprite, point, offset, 0.125f);
    animateApproachReturn(sprite, point, offset, 0.125f, 0.125f);
}

void animatePopIn(RenderedMatch2Element* sprite)
{
    if (sprite != nullptr)
        addScale(sprite, 0.0f, 0.25f, 1.5f, 1.0f, kAxisBoth, Ease::Diminish);
}

void animateVanish(RenderedMatch2Element* sprite)
{
    if (sprite != nullptr)
        addScale(sprite, 0.0f, 0.25f, 1.0f, 0.01f, kAxisBoth, Ease::Diminish);
}

// Swells for 0.25, then shrinks and turns for 0.375, so a start of 0.5 ends at 1.125. The turn of
// 8 pi is four revolutions in radians, and a direction of -1 reverses it.
void animateSpinOut(RenderedMatch2Element* sprite, float start, int direction)
{
    if (sprite == nullptr)
        return;
    addScale(sprite, start, start + 0.25f, 1.0f, 1.5f, kAxisBoth, Ease::Diminish);
    addScale(sprite, start + 0.25f, start + 0.625f, 1.5f, 0.01f, kAxisBoth, Ease::Diminish);
    sprite->addEffector(new graphic::RotateEffector(start + 0.25f, start + 0.625f, false, 0.0f,
                                                    static_cast<float>(direction) * 8.0f * std::numbers::pi_v<float>,
                                                    0, makeModifier(Ease::Diminish)));
}

// Shrinks the two results one after the other and starts spinning the line away with the second.
// partA runs from its last tile and partB from its first, so lists ordered the same way along the
// line spread outwards from the centre.
void animateLineBurst(const LayoutMatchDirect& screen, int column, int row, RenderedMatch2Element* result1,
                      RenderedMatch2Element* result2, const std::vector<RenderedMatch2Element*>& partA,
                      const std::vector<RenderedMatch2Element*>& partB)
{
    const ofPoint centre = screen.cellCentre(column, row);
    burstResult(result1, centre, 0.0f);
    burstResult(result2, centre, 0.375f);
    spinLine(partA, true, 0.375f, -1);
    spinLine(partB, false, 0.375f, 1);
}

void animateCrossBurst(const LayoutMatchDirect& screen, int column, int row, RenderedMatch2Element* result1,
                       RenderedMatch2Element* result2, RenderedMatch2Element* result3,
                       const std::vector<RenderedMatch2Element*>& rowLeft,
                       const std::vector<RenderedMatch2Element*>& rowRight,
                       const std::vector<RenderedMatch2Element*>& columnUp,
                       const std::vector<RenderedMatch2Element*>& columnDown)
{
    const ofPoint centre = screen.cellCentre(column, row);
    burstResult(result1, centre, 0.0f);
    burstResult(result2, centre, 0.375f);
    // The third result waits until 0.75, and the four arms start with it, later than the 0.375 of
    // a line burst.
    burstResult(result3, centre, 0.75f);
    spinLine(rowLeft, true, 0.75f, -1);
    spinLine(rowRight, false, 0.75f, 1);
    spinLine(columnUp, true, 0.75f, -1);
    spinLine(columnDown, false, 0.75f, 1);
}

void resetTile(RenderedMatch2Element* sprite, const ofPoint& point)
{
    if (sprite == nullptr)
        return;
    // Effectors go first, since a running one could overwrite the values set below. Alpha is left
    // as it is.
    sprite->clearEffectors();
    sprite->setScale(1.0f);
    sprite->setRotation(0.0f);
    sprite->setPosition(point);
}

// Nudges both tiles the same way along the line from a to b: a leans 14 towards b, and b gives way
// by 7. Out takes 0.25, back another 0.25, then both bump until 1.0.
void animateHint(RenderedMatch2Element* a, RenderedMatch2Element* b)
{
    if (a == nullptr || b == nullptr)
        return;
    const ofPoint pa = a->getPosition();
    const ofPoint pb = b->getPosition();
    const ofPoint u = direction(ofPoint(pb.x - pa.x, pb.y - pa.y));
    const int axis = moveAxis(pa, pb);
    const ofPoint na(pa.x + 14.0f * u.x, pa.y + 14.0f * u.y);
    const ofPoint nb(pb.x + 7.0f * u.x, pb.y + 7.0f * u.y);
    animateSquashMove(a, pa, na, axis, 0.25f, 0.0f, 0.875f);
    animateSquashReturn(a, pa, na, axis, 0.25f, 0.25f, 0.875f);
    animateBump(a, pb, 0.5f, 0.5f, 7.0f);
    animateSquashMove(b, pb, nb, axis, 0.25f, 0.0f, 0.875f);
    animateSquashReturn(b, pb, nb, axis, 0.25f, 0.25f, 0.875f);
    animateBump(b, pa, 0.5f, 0.5f, 7.0f);
    // Plain effectors from 1.0 to 2.0 extend both timelines for a second after the bumps.
    a->addEffector(new graphic::Effector(1.0f, 2.0f, false));
    b->addEffector(new graphic::Effector(1.0f, 2.0f, false));
}

} // namespace zo_directmatch
