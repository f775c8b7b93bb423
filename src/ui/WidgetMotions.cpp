/*
 * Collects, per widget, the smallest and largest positions and scales passed to the hold methods.
 * Entries are keyed by the widget's address, so they are meaningful only while the widget exists.
 */
#include "ui/WidgetMotions.h"

#include "ui/Widget.h"

#include <algorithm>

void WidgetMotions::Span::hold(float value)
{
    least = std::min(least, value);
    most = std::max(most, value);
}

// A new entry starts from the widget's current values, so the range includes where it is now: at x
// = 10, holding 20 and 50 gives 10 to 50.
WidgetMotions::Extremes& WidgetMotions::entry(const Widget& widget)
{
    auto found = extremes_.find(&widget);
    if (found != extremes_.end())
        return found->second;
    const ofRectangle frame = widget.getFrame();
    const ofPoint& scale = widget.getScale();
    Extremes now;
    now.x = Span{frame.x, frame.x};
    now.y = Span{frame.y, frame.y};
    now.scaleX = Span{scale.x, scale.x};
    now.scaleY = Span{scale.y, scale.y};
    return extremes_.emplace(&widget, now).first->second;
}

void WidgetMotions::holdPositions(const Widget& widget, const ofPoint& a, const ofPoint& b)
{
    Extremes& e = entry(widget);
    for (const ofPoint* p : {&a, &b}) {
        e.x.hold(p->x);
        e.y.hold(p->y);
    }
}

void WidgetMotions::holdScales(const Widget& widget, const ofPoint& a, const ofPoint& b)
{
    Extremes& e = entry(widget);
    for (const ofPoint* p : {&a, &b}) {
        e.scaleX.hold(p->x);
        e.scaleY.hold(p->y);
    }
}

// Unlike entry(), this creates nothing; null means no motion was held for the widget.
const WidgetMotions::Extremes* WidgetMotions::find(const Widget& widget) const
{
    auto found = extremes_.find(&widget);
    return found != extremes_.end() ? &found->second : nullptr;
}
