#pragma once

#include "ui/JImage.h"

#include <string>

// An image whose picture is named by a property of the current game package,
// read each time the widget takes its resources (layout tag "DynamicImage");
// its "image" is the fall-back.
class DynamicImage : public JImage {
public:
    using JImage::JImage;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void loadResources(bool async) override;

    const std::string& getPropertyName() const { return propertyName_; }
    const std::string& getDefaultImage() const { return defaultImage_; }

private:
    // The picture the current game names under propertyName_, or the default.
    std::string chooseImage() const;

    std::string propertyName_;
    std::string defaultImage_;
};
