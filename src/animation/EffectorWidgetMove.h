#pragma once

#include "animation/EffectorWidget.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <string>

class Widget;

// Moves the target from `from` to `to` ("EfxMove"). At the first apply after
// construction or reset the mode letters take ends from the widget: no "f":
// from = its position; no "t": to = its position; "o": to is an offset from
// from; "x": horizontal only; "y": vertical only. At the end the target gets
// `to` exactly. The offset of "o" is the `to` loaded or set, kept apart from
// the captured end, so a move replayed after a reset goes the same distance
// from wherever it starts.
class EffectorWidgetMove : public EffectorWidget {
public:
    // Delay 0, duration 0.25 s, mode "ft".
    EffectorWidgetMove();

    // A new move of `widget` from where it is to `destination` (the caller
    // owns it); `easing` null keeps linear.
    static EffectorWidgetMove* moveTo(Widget* widget, const ofPoint& destination, EasingFunction easing,
                                      double delaySeconds, double durationSeconds);
    // The same to where it is plus `offset`.
    static EffectorWidgetMove* moveBy(Widget* widget, const ofPoint& offset, EasingFunction easing,
                                      double delaySeconds, double durationSeconds);

    void apply(float value) override;
    // Also arms the capture of the mode letters again.
    void reset() override;
    // EffectorWidget::load, then "from_x", "from_y", "to_x", "to_y" and "mode"
    // (default "ft", lower-cased).
    bool load(const TiXmlElement* element) override;
    // Swaps from and to.
    void reverse() override;
    // Both ends of the move.
    void addMotions(WidgetMotions& motions, bool replayed) const override;

    void setFrom(const ofPoint& from) { from_ = from; }
    void setTo(const ofPoint& to) { to_ = givenTo_ = to; }
    const ofPoint& getFrom() const { return from_; }
    const ofPoint& getTo() const { return to_; }
    // Stored lower-case.
    void setMode(const std::string& mode);
    const std::string& getMode() const { return mode_; }

protected:
    enum class Edge { Left, Top, Bottom };
    // For the edge variants: stores the target and, for a widget, sets from
    // and to to its position, then moves the start just beyond the edge of
    // the visible window (converted into the widget's parent coordinates).
    void targetFromEdge(Widget* widget, Edge edge);

private:
    void captureEnds(Widget* target);
    // The ends a capture takes from the target where it stands.
    void endsFrom(const Widget& target, ofPoint& from, ofPoint& to) const;

    ofPoint from_{0.0f, 0.0f, 0.0f};
    ofPoint to_{0.0f, 0.0f, 0.0f};
    // `to` as loaded or set: the offset "o" adds to the start at each capture.
    ofPoint givenTo_{0.0f, 0.0f, 0.0f};
    std::string mode_ = "ft";
    bool capturePending_ = true;
};
