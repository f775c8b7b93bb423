/*
 * Shows a rectangle of a picture that is either set by code or named in the layout and borrowed
 * from the image cache. loadFromXml records the name, rectangle and scaling; loadResources later
 * turns the name into a picture, and unloadResources gives it back. region_ holds both picture and
 * source rectangle, and updateSize can derive the frame from it. Drawing passes the mirrored
 * source through contentDestination to find where it lands.
 */
#include "ui/JImage.h"

#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <tinyxml.h>

JImage::JImage() = default;

JImage::JImage(const std::string& name) : Widget(name) {}

JImage::~JImage() = default;

ImageManager* JImage::imageCache()
{
    return WidgetServices::imageCache();
}

void JImage::setImage(ScalingImage* image)
{
    region_ = ImageRegion(image);
    updateSize(false);
}

void JImage::clearImage()
{
    region_ = ImageRegion();
}

void JImage::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    updateSize(false);
}

void JImage::setImageRegion(const ImageRegion& region)
{
    region_ = region;
    updateSize(false);
}

void JImage::updateSize(bool force)
{
    // Without a picture the frame stays as it is, even if the region already has a rectangle from
    // the layout.
    if ((!autoSize_ && !force) || region_.getImage() == nullptr)
        return;
    ofRectangle xmlFrame = getXmlFrame();
    // An XML frame with either side nonzero is used whole, position included. Otherwise, or when
    // forced, only the size changes and the current position is kept.
    if (force || (xmlFrame.width == 0.0f && xmlFrame.height == 0.0f)) {
        ofRectangle frame = getFrame();
        setFrame(ofRectangle(frame.x, frame.y, region_.getRect().width, region_.getRect().height));
    } else {
        setFrame(xmlFrame);
    }
}

void JImage::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    ofRectangle frame = getFrame();
    // A layout that gives no size switches the automatic size on. The named picture is not loaded
    // yet, so its size is normally taken by the updateSize call in loadResources.
    if (frame.width == 0.0f && frame.height == 0.0f) {
        autoSize_ = true;
        updateSize(false);
    }
    std::string image = xmlAttrString(element, "image", emptyString);
    if (!image.empty()) {
        std::string resolved = resolvePath(xmlPath, image);
        // The check is made on the resolved path, since joining it with the layout's own path
        // decides where it points. A refused name leaves imageName_ unchanged, and the remaining
        // attributes are still read.
        if (isContainedRelativePath(resolved))
            imageName_ = resolved;
        else
            ofLog(OF_LOG_ERROR, fmt::format("layout file {}: image {} leaves the data folder; refused", xmlPath,
                                            image));
    }
    if (!imageName_.empty()) {
        if (const char* texRect = element->Attribute("tex_rect")) {
            int values[4] = {0, 0, 0, 0};
            parseIntList(texRect, values, 4);
            // The rectangle waits in a region without a picture until loadResources adds one.
            // Values 10, 20, 30 and 40 mean x 10, y 20, width 30 and height 40.
            region_ = ImageRegion(nullptr, ofRectangle(static_cast<float>(values[0]), static_cast<float>(values[1]),
                                                       static_cast<float>(values[2]),
                                                       static_cast<float>(values[3])));
        }
    }
    if (const char* mode = element->Attribute("content_mode")) {
        std::string text = mode;
        // An unknown spelling selects stretching, while a missing attribute keeps the current
        // mode.
        contentMode_ = text == "AspectFit" ? kContentAspectFit : text == "AspectFill" ? kContentAspectFill
                                                                                      : kContentStretch;
    }
    priority_ = xmlAttrInt(element, "prior", 0);
    setFlip(xmlAttrBool(element, "flip_x", false), xmlAttrBool(element, "flip_y", false));
}

void JImage::loadResources(bool async)
{
    if (imageName_.empty())
        return;
    ImageManager* cache = WidgetServices::imageCache();
    if (cache == nullptr)
        return;
    // Preloading takes no reference and leaves region_ alone, so a later call with async false is
    // still needed before the picture can be drawn.
    if (async) {
        cache->preloadImage(imageName_, false, false, priority_);
        return;
    }
    // A picture still held from an earlier load is given back first.
    if (holdsCachedImage_)
        cache->releaseImage(imageName_);
    ScalingImage* image = cache->getImage(imageName_, false);
    holdsCachedImage_ = image != nullptr;
    // missingReported_ is not reset, so a widget that retries at each showing logs the failure
    // once.
    if (image == nullptr && !missingReported_) {
        missingReported_ = true;
        ofLog(OF_LOG_ERROR, fmt::format("image {} cannot be loaded", imageName_));
    }
    const ofRectangle& rect = region_.getRect();
    // A rectangle with both sides nonzero, from the layout or an earlier load, is kept; otherwise
    // the whole picture is used.
    if (rect.width != 0.0f && rect.height != 0.0f)
        region_ = ImageRegion(image, rect);
    else
        region_ = ImageRegion(image);
    updateSize(false);
}

void JImage::unloadResources()
{
    if (!imageName_.empty()) {
        if (holdsCachedImage_) {
            if (ImageManager* cache = WidgetServices::imageCache())
                cache->releaseImage(imageName_);
            holdsCachedImage_ = false;
        }
        // The picture pointer is dropped along with the cache reference, so draw finds nothing to
        // show, but the rectangle stays for the next load. A picture set by code without a name is
        // not touched.
        region_ = ImageRegion(nullptr, region_.getRect());
        updateSize(false);
    }
    Widget::unloadResources();
}

bool JImage::fitToChildren(bool visibleOnly)
{
    Widget::fitToChildren(visibleOnly);
    // Forced, so the region's size replaces the one fitted to the children even when the automatic
    // size is off. Without a picture the children's fit stands.
    updateSize(true);
    return true;
}

void JImage::arrangeChildren()
{
    Widget::arrangeChildren();
}

ofRectangle JImage::contentDestination(int contentMode, const ofRectangle& bounds, const ofRectangle& frame,
                                       const ofRectangle& source)
{
    if (contentMode != kContentAspectFill && contentMode != kContentAspectFit)
        return bounds;
    float sw = std::fabs(source.width);
    float sh = std::fabs(source.height);
    float rx = bounds.width / sw;
    float ry = bounds.height / sh;
    // Filling takes the larger ratio and overflows one direction; fitting takes the smaller and
    // leaves a margin. A 100 by 50 source in a 200 by 200 widget has ratios 2 and 4: fit gives 200
    // by 100 at (0, 50), fill gives 400 by 200 at (-100, 0). The absolute extents above keep the
    // scale positive for a source with negative width or height.
    float s = contentMode == kContentAspectFill ? std::max(rx, ry) : std::min(rx, ry);
    float w = sw * s;
    float h = sh * s;
    return ofRectangle((frame.width - w) / 2.0f, (frame.height - h) / 2.0f, w, h);
}

void JImage::draw()
{
    ScalingImage* image = region_.getImage();
    ofRectangle frame = getFrame();
    if (image == nullptr || frame.width == 0.0f || frame.height == 0.0f)
        return;
    ofSetColor(255, 255, 255, 255);
    ofRectangle source = flipRect(this, region_.getRect());
    drawImagePart(contentDestination(contentMode_, getBounds(), frame, source), source);
}

void JImage::drawImagePart(const ofRectangle& destination, const ofRectangle& source)
{
    ScalingImage* image = region_.getImage();
    if (image == nullptr)
        return;
    image->drawSubsection(destination.x, destination.y, destination.width, destination.height, source.x, source.y,
                          source.width, source.height);
}

void JImage::describe(std::string& out) const
{
    out += " image=" + imageName_;
    // The flag alone is not enough, because a later load may have succeeded after the reported
    // failure.
    if (missingReported_ && !imageName_.empty() && region_.getImage() == nullptr)
        out += " missing=1";
}
