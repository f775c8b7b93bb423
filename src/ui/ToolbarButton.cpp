/*
 * Adds a highlight picture to a JButton, drawn beneath the button's own content while it is
 * pressed and for a short time after a release on it. Reading the layout only stores the picture's
 * path; loading resources takes the picture from the image cache, and unloading or destruction
 * gives it back. A timer started by the release and run down by the updates keeps the highlight
 * up.
 */
#include "ui/ToolbarButton.h"

#include "core/PathUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

const std::string ToolbarButton::kDefaultTapImage = "/toolbar/tap.png";

ToolbarButton::ToolbarButton() = default;

ToolbarButton::ToolbarButton(const std::string& name) : JButton(name) {}

ToolbarButton::~ToolbarButton()
{
    endLiveness();
    // The cache releases by path, so the path must not change while the picture is held.
    if (tapImage_ != nullptr) {
        if (ImageManager* cache = WidgetServices::imageCache())
            cache->releaseImage(tapImagePath_);
    }
}

void ToolbarButton::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    JButton::loadFromXml(xmlPath, element);
    const char* tap = element != nullptr ? element->Attribute("tap") : nullptr;
    std::string name = tap != nullptr ? std::string(tap) : kDefaultTapImage;
    // The name is used as written; it must still stay inside the data folder.
    if (containedDataName(name).empty()) {
        ofLog(OF_LOG_ERROR, fmt::format("layout file {}: highlight picture {} leaves the data folder; refused", xmlPath,
                                        name));
        // With an empty path no picture is loaded, and the button goes without a highlight.
        name.clear();
    }
    tapImagePath_ = name;
}

void ToolbarButton::update(JTime elapsed)
{
    if (tapTimer_ > JTime::zero)
        tapTimer_ -= elapsed;
    JButton::update(elapsed);
}

bool ToolbarButton::isTapShown() const
{
    // Testing the picture first lets the drawing use it without a check.
    return tapImage_ != nullptr && (tapTimer_ > JTime::zero || isPressed());
}

void ToolbarButton::draw()
{
    if (isTapShown()) {
        ofSetColor(255, 255, 255, 255);
        ofRectangle bounds = getBounds();
        float width = tapImage_->getWidth();
        float height = tapImage_->getHeight();
        // Centred in the button's own coordinates; a larger picture sticks out on both sides.
        tapImage_->draw((bounds.width - width) / 2.0f, (bounds.height - height) / 2.0f, width, height);
    }
    JButton::draw();
}

void ToolbarButton::touchUp(const ofPoint& point)
{
    WeakRef<ToolbarButton> self(this);
    JButton::touchUp(point);
    // The click may have taken the button away.
    if (!self)
        return;
    ofPoint local;
    if (hitTest(point, local))
        tapTimer_ = kTapLinger;
}

void ToolbarButton::loadResources(bool async)
{
    // A highlight left from before must not reappear after loading.
    tapTimer_ = JTime::zero;
    JButton::loadResources(async);
    // A picture already held is not taken twice, so one release is enough.
    if (tapImage_ != nullptr || tapImagePath_.empty())
        return;
    if (ImageManager* cache = WidgetServices::imageCache())
        tapImage_ = cache->getImage(tapImagePath_);
}

void ToolbarButton::unloadResources()
{
    if (tapImage_ != nullptr) {
        if (ImageManager* cache = WidgetServices::imageCache())
            cache->releaseImage(tapImagePath_);
        // Keeps the destructor from releasing it again.
        tapImage_ = nullptr;
    }
    JButton::unloadResources();
}

void ToolbarButton::describe(std::string& out) const
{
    JButton::describe(out);
    out += isTapShown() ? " tap=1" : " tap=0";
}
