#pragma once

class EffectorWidget;
class TiXmlElement;

// The effector that an element of an action tree describes: made through the
// object factory by the element's tag and loaded from the element. Null (and
// nothing left behind) for a tag the factory does not know, a product that is
// not an EffectorWidget and an effector whose load returns false. The caller
// owns the result.
EffectorWidget* createEffectorFromXml(const TiXmlElement* element);
