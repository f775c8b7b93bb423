#pragma once

#include "types/ofPoint.h"

#include <map>

class Widget;

// Where the running animations of a widget tree can take its widgets: for each
// widget moved or scaled, the extremes of its position (its frame's origin in
// its parent's coordinates) and of its scale, counted from where it stands
// now. The tree dump shows them, so that a text that sways or grows is checked
// where its motion takes it, not only where the dump caught it. Main thread only.
class WidgetMotions {
public:
    // The least and the most of one value.
    struct Span {
        float least = 0.0f;
        float most = 0.0f;
        void hold(float value);
        bool moves() const { return least != most; }
    };
    struct Extremes {
        Span x, y, scaleX, scaleY;
    };

    // The widget's motion reaches both positions.
    void holdPositions(const Widget& widget, const ofPoint& a, const ofPoint& b);
    // The widget's motion reaches both scales.
    void holdScales(const Widget& widget, const ofPoint& a, const ofPoint& b);
    // The widget's extremes; null for a widget no motion takes anywhere.
    const Extremes* find(const Widget& widget) const;

private:
    // The widget's entry, made at its position and scale of now.
    Extremes& entry(const Widget& widget);

    std::map<const Widget*, Extremes> extremes_;
};
