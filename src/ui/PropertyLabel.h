#pragma once

#include "ui/Label.h"

#include <string>

// A label (layout tag "PropertyText") whose "text" may name a widget property:
// "$NAME" shows the value of the property NAME on the label or its nearest
// ancestor that has it, taken when the label is about to appear. The value is
// used as a localisation key, like every layout text.
class PropertyLabel : public Label {
public:
    PropertyLabel();
    ~PropertyLabel() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;

    const std::string& getPropertyRef() const { return propertyRef_; }

private:
    std::string propertyRef_;
};
