#pragma once

#include "screens/ElementImage.h"

// An element picture of a teaser layout, its element named by "element".
class TeaserElementImage : public ElementImage {
public:
    TeaserElementImage();
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
};
