#include "ui/DynamicImage.h"

#include "core/PathUtils.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

namespace dynamic_image_detail {

// The value of a property of the current game package; false when no game is
// current or it lacks the property.
bool currentGameProperty(const std::string& name, std::string& value)
{
    WidgetServices* services = WidgetServices::instance();
    return services != nullptr && services->readCurrentPackageProperty(name, value);
}

} // namespace dynamic_image_detail

void DynamicImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JImage::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    defaultImage_ = getImageName();
    if (const char* property = element->Attribute("property"))
        propertyName_ = property;
}

std::string DynamicImage::chooseImage() const
{
    std::string value;
    if (propertyName_.empty() || !dynamic_image_detail::currentGameProperty(propertyName_, value))
        return defaultImage_;
    // The value comes from a save file: it must stay inside the picture folders.
    if (value.empty())
        return value;
    if (value[0] == '/' || value[0] == '\\' || !isContainedRelativePath(resolvePath(std::string(), value))) {
        ofLog(OF_LOG_ERROR, fmt::format("game property {}: picture {} leaves the data folder; refused", propertyName_,
                                        value));
        return defaultImage_;
    }
    return value;
}

void DynamicImage::loadResources(bool async)
{
    setImageName(chooseImage());
    JImage::loadResources(async);
}
