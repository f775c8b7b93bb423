#pragma once

#include "animation/Spline2D.h"
#include "core/JTime.h"
#include "ui/Widget.h"

#include <vector>

class ElementImage;

// Element pictures ("elements", CSV) that fly across the screen from the left
// along curves over "time" seconds, each a further screen width behind the
// one before; the flight advances only while the widget is visible.
class FlyingElements : public Widget {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void update(JTime elapsed) override;

    size_t getFlightCount() const { return flights_.size(); }
    ElementImage* getImage(size_t index) const { return flights_[index].image; }
    JTime getClock() const { return clock_; }

private:
    struct Flight {
        Spline2D spline;
        ElementImage* image = nullptr;
    };

    std::vector<Flight> flights_;
    JTime clock_;
    JTime duration_ = JTime::fromSeconds(5);
};
