/*
 * Turns an element image description into lookup tables of picture regions and border styles, and
 * picks the style and caption of an element. load reads the XML and fills elements_, then styles_;
 * the const getters search those maps and return a default when nothing is found. Pictures come
 * from the image cache through takeImage, which ties the object to one cache, and each reference
 * taken is recorded in atlases_ or held_ for the destructor to give back. The static methods need
 * no loaded data and read the program's state through ServiceHooks.
 */
#include "graphics/ElementImagesManager2.h"

#include "addons/ofxXmlSettings.h"
#include "graphics/ColorHelpers.h"
#include "core/Device.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "graphics/ScalingImage.h"
#include "resources/FigureDescription.h"
#include "resources/ImageManager.h"
#include "resources/Localization.h"
#include "graphics/ScreenScaler.h"

#include <algorithm>

namespace element_images_detail {

constexpr uint32_t kDefaultCaptionColor = 0xFF000000u;

struct StyleTag {
    const char* tag;
    ElementBorderStyle style;
};

// The order in which a "Layout" section registers its styles.
const StyleTag kLayoutTags[] = {
    {"Solid", ElementBorderStyle::Solid},         {"Dublicate", ElementBorderStyle::Dublicate},
    {"Substrate", ElementBorderStyle::Substrate}, {"NoPair", ElementBorderStyle::NoPair},
    {"Final", ElementBorderStyle::Final},         {"Ghost", ElementBorderStyle::Ghost},
    {"Shadow", ElementBorderStyle::Shadow},       {"SelectBorder", ElementBorderStyle::SelectBorder},
    {"Transparency", ElementBorderStyle::Transparency}, {"Overflow", ElementBorderStyle::Overflow},
};

struct BuiltInStyle {
    ElementBorderStyle style;
    const char* image;
};

// The styles of a description without a "Layout" section, in order.
const BuiltInStyle kBuiltInStyles[] = {
    {ElementBorderStyle::Solid, "elements/border_solid.png"},
    {ElementBorderStyle::NoPair, "elements/border_dotted.png"},
    {ElementBorderStyle::Final, "elements/border_gray.png"},
    {ElementBorderStyle::Dublicate, "elements/border_gray.png"},
    {ElementBorderStyle::Ghost, "elements/border_orange.png"},
    {ElementBorderStyle::Transparency, ""},
    {ElementBorderStyle::Shadow, "elements/border_shadow.png"},
    {ElementBorderStyle::Overflow, "elements/border_overflow.png"},
    {ElementBorderStyle::SelectBorder, "elements/border_select.png"},
    {ElementBorderStyle::Substrate, "elements/substrate.png"},
};

} // namespace element_images_detail

ElementImagesManager2::~ElementImagesManager2()
{
    // cache_ is set by the first picture taken, so null means there is nothing to give back. The
    // cache must still be alive here, as only a bare pointer to it is kept.
    if (cache_ == nullptr)
        return;
    for (const auto& [path, image] : atlases_)
        cache_->releaseImage(path);
    // A name held twice stands in the list twice and is released twice, matching the references
    // taken.
    for (const std::string& name : held_)
        cache_->releaseImage(name);
}

void ElementImagesManager2::load(const std::string& file)
{
    namespace d = element_images_detail;
    // Set before anything is read, so isLoaded() is also true after a file that could not be read.
    loaded_ = true;
    std::string text;
    const ServiceHooks* hooks = ServiceHooks::instance();
    Device* device = Device::instance();
    ofxXmlSettings parsed;
    ofxXmlSettings empty;
    const bool read = hooks != nullptr && device != nullptr &&
                      device->readResource(hooks->getResolutionPath(file, 0), text) &&
                      parsed.loadFromBuffer(text);
    // A file that does not parse counts as an empty document.
    ofxXmlSettings& xml = read ? parsed : empty;

    float pixelScale = ScreenScaler::instance().getPixelScale();
    // The negated test also catches NaN, besides zero and negative scales; the rectangles below
    // are divided by this value.
    if (!(pixelScale > 0.0f))
        pixelScale = 1.0f;
    const FigureDescription description = readFigureDescription(xml);
    for (const auto& [atlasPath, layers] : description) {
        ScalingImage* atlas = getAtlasImage(resolvePath(file, atlasPath));
        for (const auto& [name, layer] : layers) {
            ElementImageRecord record;
            // Dividing by the pixel scale gives design units: at scale 2 an x of 100 and a width
            // of 64 become 50 and 32.
            record.picture = ImageRegion(atlas, ofRectangle(layer.rect.x / pixelScale, layer.rect.y / pixelScale,
                                                            layer.rect.width / pixelScale,
                                                            layer.rect.height / pixelScale));
            if (!layer.addition.empty())
                record.addition = ImageRegion(holdImage(resolvePath(file, layer.addition)));
            // emplace, unlike operator[], leaves an existing entry alone; this keeps the earlier
            // names when load runs again.
            elements_.emplace(name, record);
        }
    }

    // The built-in list is used whole or not at all: styles that a "Layout" section leaves out are
    // not filled in from it.
    if (!xml.tagExists("Layout")) {
        for (const d::BuiltInStyle& style : d::kBuiltInStyles)
            registerStyle(style.style, style.image, d::kDefaultCaptionColor);
        return;
    }
    // Colours fall back in steps: the style's own, then the section's, then opaque black. The
    // section's attribute is read before pushTag, while "Layout" is still a child of the current
    // element.
    const uint32_t layoutColor = parseHexColor(xml.getAttribute("Layout", "color", std::string()), d::kDefaultCaptionColor);
    if (!xml.pushTag("Layout"))
        return;
    for (const d::StyleTag& tag : d::kLayoutTags) {
        if (!xml.tagExists(tag.tag))
            continue;
        registerStyle(tag.style, xml.getAttribute(tag.tag, "image", std::string()),
                      parseHexColor(xml.getAttribute(tag.tag, "color", std::string()), layoutColor));
    }
    xml.popTag();
}

void ElementImagesManager2::registerStyle(ElementBorderStyle style, const std::string& imageFile, uint32_t captionColor)
{
    ElementStyleRecord record;
    record.imageFile = imageFile;
    record.captionColor = captionColor;
    // Without an image the style is still registered, with its caption colour and an empty region,
    // and the maxima stay as they are.
    if (ScalingImage* image = holdImage(imageFile)) {
        record.region = ImageRegion(image);
        maxBorderWidth_ = std::max(maxBorderWidth_, record.region.getRect().width);
        maxBorderHeight_ = std::max(maxBorderHeight_, record.region.getRect().height);
    }
    styles_.emplace(style, record);
}

// Takes one cache reference per path, however many layers or loads ask for the atlas. A failed
// request is not remembered, so the next one asks the cache again.
ScalingImage* ElementImagesManager2::getAtlasImage(const std::string& path)
{
    auto held = atlases_.find(path);
    if (held != atlases_.end())
        return held->second;
    ScalingImage* image = takeImage(path);
    if (image != nullptr)
        atlases_.emplace(path, image);
    return image;
}

// Unlike getAtlasImage, this takes a new reference on every successful call, even for a name
// already held, so each success adds its own entry to held_.
ScalingImage* ElementImagesManager2::holdImage(const std::string& name)
{
    ScalingImage* image = takeImage(name);
    if (image != nullptr)
        held_.push_back(name);
    return image;
}

ScalingImage* ElementImagesManager2::takeImage(const std::string& name)
{
    // Every reference is given back to the cache it came from.
    const ServiceHooks* hooks = ServiceHooks::instance();
    ImageManager* cache = hooks != nullptr ? hooks->getImageManager() : nullptr;
    // Once a first picture has fixed cache_, requests are refused while the hooks offer a
    // different cache; otherwise the destructor would release a picture into a cache that did not
    // supply it.
    if (name.empty() || cache == nullptr || (cache_ != nullptr && cache != cache_))
        return nullptr;
    ScalingImage* image = cache->getImage(name, false);
    if (image != nullptr)
        cache_ = cache;
    return image;
}

ImageRegion ElementImagesManager2::getElementRegion(const std::string& name) const
{
    auto found = elements_.find(name);
    return found != elements_.end() ? found->second.picture : ImageRegion();
}

ImageRegion ElementImagesManager2::getAdditionRegion(const std::string& name) const
{
    auto found = elements_.find(name);
    return found != elements_.end() ? found->second.addition : ImageRegion();
}

// Gives the whole atlas the element is cut from, without its rectangle; getElementRegion gives
// both.
ScalingImage* ElementImagesManager2::getElementImage(const std::string& name) const
{
    auto found = elements_.find(name);
    return found != elements_.end() ? found->second.picture.getImage() : nullptr;
}

ImageRegion ElementImagesManager2::getStyleRegion(ElementBorderStyle style) const
{
    auto found = styles_.find(style);
    return found != styles_.end() ? found->second.region : ImageRegion();
}

uint32_t ElementImagesManager2::getStyleColor(ElementBorderStyle style) const
{
    auto found = styles_.find(style);
    return found != styles_.end() ? found->second.captionColor : element_images_detail::kDefaultCaptionColor;
}

ElementBorderStyle ElementImagesManager2::getElementStyle(bool ghost, bool hasPair, bool isFinal)
{
    if (ghost)
        return ElementBorderStyle::Ghost;
    const ServiceHooks* hooks = ServiceHooks::instance();
    const unsigned marks = hooks != nullptr ? hooks->getElementMarks() : 0u;
    ElementBorderStyle style = ElementBorderStyle::Solid;
    if ((marks & ServiceHooks::kNoPairMark) != 0 && !hasPair)
        style = ElementBorderStyle::NoPair;
    // Tested after NoPair so that it wins: with both marks on, a final element without a pair gets
    // Final. Without hooks the marks are 0 and the result is Solid.
    if ((marks & ServiceHooks::kFinalMark) != 0 && isFinal)
        style = ElementBorderStyle::Final;
    return style;
}

std::string ElementImagesManager2::localizedText(const std::string& key)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    Localization* localization = hooks != nullptr ? hooks->getLocalization() : nullptr;
    if (localization == nullptr)
        localization = Localization::instance();
    return localization != nullptr ? localization->getString(key) : key;
}

std::string ElementImagesManager2::getCaption(const std::string& name, ElementBorderStyle style)
{
    switch (style) {
    case ElementBorderStyle::Solid:
    case ElementBorderStyle::NoPair:
    case ElementBorderStyle::Final:
    case ElementBorderStyle::Dublicate:
    case ElementBorderStyle::Transparency:
    case ElementBorderStyle::Substrate:
        return localizedText(name);
    // A ghost shows the text of this key in place of its own name.
    case ElementBorderStyle::Ghost:
        return localizedText("LOCKED");
    // Shadow, SelectBorder and Overflow end up here and carry no caption.
    default:
        return std::string();
    }
}
