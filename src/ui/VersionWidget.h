#pragma once

#include "ui/Label.h"

#include <string>

// A label (layout tag "VersionWidget") that shows the application's version
// from the device, whatever "text" its layout gives; "screen_align" places the
// text inside the label like "align".
class VersionWidget : public Label {
public:
    VersionWidget();
    ~VersionWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
};
