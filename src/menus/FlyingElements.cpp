/*
 * Gives each picture a spline of five points at load time and moves all pictures along their
 * splines by one shared clock. The pictures have no timing of their own: the gaps between them
 * come only from how far left their splines begin.
 */
#include "menus/FlyingElements.h"

#include "graphics/ScreenScaler.h"
#include "menus/TeaserElementPictures.h"
#include "screens/ElementImage.h"
#include "types/ofRectangle.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cstdlib>

void FlyingElements::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    if (const char* value = element->Attribute("time"))
        duration_ = JTime::fromSeconds(ofToFloat(value));
    const int w = static_cast<int>(TeaserElementPictures::borderWidth());
    const int h = static_cast<int>(TeaserElementPictures::borderHeight());
    const int W = static_cast<int>(ScreenScaler::instance().getDesignWidth());
    const int H = static_cast<int>(ScreenScaler::instance().getDesignHeight());
    std::vector<ElementImage*> images = TeaserElementPictures::make(element, this);
    for (size_t i = 0; i < images.size(); ++i) {
        Flight flight;
        for (int j = 0; j < 5; ++j) {
            // With W = 1000 and w = 100, the first picture gets x = -200, 850, 1900, 2950 and
            // 4000, and the second the same values less 1000. Heights vary at random within 100
            // units from a quarter of the design height, so the paths differ.
            float x = static_cast<float>(-2 * w - static_cast<int>(i) * W + j * (W + w / 2));
            float y = static_cast<float>(H) * 0.25f + static_cast<float>(std::rand() % 100);
            flight.spline.addPoint(ofPoint(x, y, 0.0f));
        }
        flight.image = images[i];
        flight.image->setFrame(ofRectangle(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
        ofPoint start = flight.spline.sampleAt(0.0f);
        flight.image->setFrame(ofRectangle(start.x, start.y, static_cast<float>(w), static_cast<float>(w)));
        flights_.push_back(std::move(flight));
    }
}

void FlyingElements::update(JTime elapsed)
{
    if (!isVisible())
        return;
    clock_ += elapsed;
    // A duration of zero puts every picture at the end of its curve at once.
    float t = duration_ > JTime() ? static_cast<float>(clock_.ratio(duration_)) : 1.0f;
    for (Flight& flight : flights_)
        flight.image->setPosition(flight.spline.sampleAt(t));
}
