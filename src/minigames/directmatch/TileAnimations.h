#pragma once

#include "types/ofPoint.h"

#include <vector>

namespace zo_directmatch {

class LayoutMatchDirect;
class RenderedMatch2Element;

// The named motions of the direct-match tiles, made of time-window effectors
// added to the tile (owned by it, not looping). Times in seconds from the
// moment an animation is started; axis 0 is x, 1 is y. The squash axis is the
// axis of the motion, the other one is stretched to 1.2.

// y when |c.x − p.x| ≤ |c.y − p.y|, else x.
int moveAxis(const ofPoint& c, const ofPoint& p);
// v / |v| per axis; 0 where |v| < 0.0001.
ofPoint direction(const ofPoint& v);
// 3/16 of the screen's cell in each axis (9.75 for 52).
ofPoint approachOffset(const LayoutMatchDirect& screen);

void animateSquashMove(RenderedMatch2Element* sprite, const ofPoint& from, const ofPoint& to, int axis,
                       float duration, float start, float squash);
void animateSquashReturn(RenderedMatch2Element* sprite, const ofPoint& from, const ofPoint& to, int axis,
                         float duration, float start, float squash);
void animateApproach(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float duration);
void animateApproachReturn(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float start,
                           float duration);
void animateDodge(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float duration);
void animateDodgeReturn(RenderedMatch2Element* sprite, const ofPoint& point, const ofPoint& offset, float start,
                        float duration);
void animateBump(RenderedMatch2Element* sprite, const ofPoint& point, float start, float duration, float distance);
void animateLanding(RenderedMatch2Element* sprite);
void animateMatch(const LayoutMatchDirect& screen, RenderedMatch2Element* a, RenderedMatch2Element* b);
void animateFlinch(const LayoutMatchDirect& screen, const ofPoint& point, RenderedMatch2Element* sprite);
void animateLunge(const LayoutMatchDirect& screen, const ofPoint& point, RenderedMatch2Element* sprite);
void animatePopIn(RenderedMatch2Element* sprite);
void animateVanish(RenderedMatch2Element* sprite);
void animateSpinOut(RenderedMatch2Element* sprite, float start, int direction);
void animateLineBurst(const LayoutMatchDirect& screen, int column, int row, RenderedMatch2Element* result1,
                      RenderedMatch2Element* result2, const std::vector<RenderedMatch2Element*>& partA,
                      const std::vector<RenderedMatch2Element*>& partB);
void animateCrossBurst(const LayoutMatchDirect& screen, int column, int row, RenderedMatch2Element* result1,
                       RenderedMatch2Element* result2, RenderedMatch2Element* result3,
                       const std::vector<RenderedMatch2Element*>& rowLeft,
                       const std::vector<RenderedMatch2Element*>& rowRight,
                       const std::vector<RenderedMatch2Element*>& columnUp,
                       const std::vector<RenderedMatch2Element*>& columnDown);
// Effectors cleared, scale 1, rotation 0, at the point; nothing for null.
void resetTile(RenderedMatch2Element* sprite, const ofPoint& point);
void animateHint(RenderedMatch2Element* a, RenderedMatch2Element* b);

} // namespace zo_directmatch
