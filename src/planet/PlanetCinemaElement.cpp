#include "planet/PlanetCinemaElement.h"

#include "core/Event.h"
#include "model/LogicElementInfo.h"
#include "screens/ElementImage.h"

namespace planet_cinema_element_detail {

constexpr const char* kShowElement = "e_planet_cinema_show_element";

} // namespace planet_cinema_element_detail

void PlanetCinemaElement::willAppear()
{
    subscribe(planet_cinema_element_detail::kShowElement);
}

void PlanetCinemaElement::didDisappear()
{
    unsubscribeAll();
}

bool PlanetCinemaElement::onEvent(const Event& event)
{
    if (event.name != planet_cinema_element_detail::kShowElement)
        return false;
    const LogicElementInfo* info = event.data.object<LogicElementInfo>();
    auto* picture = findChildAs<ElementImage>("element", true);
    if (info == nullptr || picture == nullptr)
        return false;
    picture->setBorderStyle(ElementBorderStyle::Transparency);
    picture->setElementName(info->getName());
    // Some pictures (an ElementWidget) only store the name; the card has to
    // show the announced element now, in the new border style.
    picture->refresh();
    return false;
}
