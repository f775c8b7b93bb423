#include "ui/PriceTag.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "ui/TextEngine.h"
#include "ui/WidgetDump.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

PriceTag::PriceTag()
{
    addChild(&icon_, 0, true);
}

PriceTag::PriceTag(const std::string& name) : Widget(name)
{
    addChild(&icon_, 0, true);
}

PriceTag::~PriceTag()
{
    endLiveness();
    releaseIconImage();
    icon_.detachFromParent();
}

void PriceTag::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // "color" is the text's colour here: the tag itself is never tinted.
    setColor(0xFFFFFFFFu);
    if (element == nullptr)
        return;
    label_.setFont(xmlAttrString(element, "font", emptyString));
    if (const char* color = element->Attribute("color")) {
        bool ok = false;
        unsigned long value = parseHex(color, ok);
        if (ok)
            label_.setColor(value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(value));
    }
    if (const char* lineHeight = element->Attribute("lineHeight"))
        label_.setLineHeight(ofToInt(lineHeight));
    if (const char* align = element->Attribute("align"))
        label_.setAlign(parseAlign(align));
    if (const char* text = element->Attribute("text"))
        setText(true, text);
    if (const char* space = element->Attribute("space"))
        space_ = ofToFloat(space);
    if (const char* icon = element->Attribute("price_icon"))
        iconPath_ = icon;
}

void PriceTag::setText(bool isTextId, const std::string& text)
{
    if (isTextId == label_.isTextId() && text == label_.getText())
        return;
    label_.setText(isTextId, text);
    // The old wrapping would go on showing the old text: a tag with an icon
    // wraps and places it again before it is drawn (arrangeChildren), one
    // without wraps it here, as its drawing would.
    if (icon_.getImage() == nullptr && !label_.getWrappedText().empty())
        label_.wrapText(true, 0.0f);
    setLayoutDirty();
}

float PriceTag::getTextLineHeight() const
{
    if (label_.getLineHeight() != 0)
        return static_cast<float>(label_.getLineHeight());
    ScalingFont* font = label_.getFont();
    return font != nullptr ? font->getLineHeight() : 0.0f;
}

float PriceTag::getIconWidth() const
{
    ScalingImage* image = icon_.getImage();
    if (image == nullptr || image->getHeight() == 0.0f)
        return 0.0f;
    return getTextLineHeight() * image->getWidth() / image->getHeight();
}

void PriceTag::releaseIconImage()
{
    if (!holdsIcon_)
        return;
    holdsIcon_ = false;
    if (ImageManager* cache = WidgetServices::imageCache())
        cache->releaseImage(iconPath_);
}

void PriceTag::acquireIconImage()
{
    ImageManager* cache = WidgetServices::imageCache();
    ScalingImage* image = cache != nullptr ? cache->getImage(iconPath_) : nullptr;
    holdsIcon_ = image != nullptr;
    icon_.setImage(image);
}

void PriceTag::loadResources(bool async)
{
    Widget::loadResources(async);
    if (async) {
        // The picture is taken when the tag is about to appear.
        if (ImageManager* cache = WidgetServices::imageCache())
            cache->preloadImage(iconPath_, false, false, 0);
        return;
    }
    // A picture still held from an earlier load is given back first.
    releaseIconImage();
    acquireIconImage();
    resourcesLoaded_ = true;
    setLayoutDirty();
}

void PriceTag::unloadResources()
{
    runsFont_ = nullptr;
    resourcesLoaded_ = false;
    releaseIconImage();
    icon_.setImage(nullptr);
    iconPath_ = kDefaultIcon;
    Widget::unloadResources();
}

void PriceTag::setIcon(const std::string& path)
{
    const std::string& wanted = path.empty() ? kDefaultIcon : path;
    if (!resourcesLoaded_) {
        iconPath_ = wanted;
        return;
    }
    std::string next = wanted;
    releaseIconImage();
    iconPath_ = next;
    acquireIconImage();
}

void PriceTag::arrangeChildren()
{
    Widget::arrangeChildren();
    arrangedWithoutFont_ = icon_.getImage() != nullptr && label_.getFont() == nullptr;
    if (icon_.getImage() == nullptr)
        return;
    const float lineHeight = getTextLineHeight();
    const float iconWidth = getIconWidth();

    // The text is measured on its own: from an empty frame, wrapped at the
    // design width.
    label_.setFrame(label_.getXmlFrame());
    label_.wrapText(true, 0.0f);
    label_.fitToText();
    const ofRectangle textBounds = label_.getTextBounds();
    textWidth_ = textBounds.width;
    textHeight_ = textBounds.height;
    const ofRectangle frame = getFrame();

    // The icon overlaps the first fifth of its own width with the text area.
    const float overlap = 0.8f * iconWidth;
    switch (alignHorizontal(label_.getAlign())) {
    case kAlignWest:
        iconOffset_.x = 0.0f;
        textOffset_.x = overlap;
        break;
    case kAlignCentreH:
        iconOffset_.x = (frame.width - (iconWidth + textWidth_)) / 2.0f;
        textOffset_.x = iconOffset_.x + overlap;
        break;
    case kAlignEast:
        textOffset_.x = frame.width - textWidth_;
        iconOffset_.x = textOffset_.x - overlap;
        break;
    default:
        textOffset_.x = 0.0f;
        break;
    }
    textOffset_.x += space_;

    switch (alignVertical(label_.getAlign())) {
    case kAlignNorth:
        iconOffset_.y = 0.0f;
        textOffset_.y = 0.0f;
        break;
    case kAlignCentreV:
        textOffset_.y = (frame.height - textHeight_) / 2.0f;
        iconOffset_.y = (frame.height - 0.8f * textHeight_) / 2.0f;
        break;
    case kAlignSouth:
        iconOffset_.y = frame.height - textHeight_;
        textOffset_.y = iconOffset_.y;
        break;
    default:
        break;
    }
    icon_.setFrame(ofRectangle(iconOffset_.x, iconOffset_.y, iconWidth, lineHeight));
}

void PriceTag::update(JTime elapsed)
{
    if (arrangedWithoutFont_ && label_.getFont() != nullptr)
        setLayoutDirty();
    Widget::update(elapsed);
}

void PriceTag::draw()
{
    if (isLayoutDirty()) {
        arrangeChildren();
        setLayoutDirty(false);
    }
    if (!label_.getText().empty() && label_.getWrappedText().empty())
        label_.wrapText(true, 0.0f);
    const uint32_t color = label_.getTextColor();
    ScalingFont* font = label_.getFont();
    // A text set to empty keeps the label's last wrapping: it is not drawn.
    if (font != nullptr && !label_.getText().empty() && !label_.getWrappedText().empty()) {
        const ofRectangle rect(textOffset_.x, textOffset_.y, textWidth_, textHeight_);
        const int lineHeight = label_.getLineHeight();
        const unsigned align = label_.getAlign();
        // The runs are laid out again only when what they depend on changed;
        // otherwise the same runs are drawn (the same picture, no layout work).
        if (runsFont_ == font && runsColor_ == color && runsLineHeight_ == lineHeight && runsAlign_ == align &&
            runsRect_ == rect && runsText_ == label_.getWrappedText()) {
            drawTextRuns(*font, runs_, color, lineHeight);
        } else {
            runs_ = layoutTextRuns(*font, rect, label_.getWrappedText(), false, color, lineHeight, align);
            runsFont_ = font;
            runsColor_ = color;
            runsLineHeight_ = lineHeight;
            runsAlign_ = align;
            runsRect_ = rect;
            runsText_ = label_.getWrappedText();
        }
    }
    Widget::draw();
}

void PriceTag::describe(std::string& out) const
{
    Widget::describe(out);
    out += " text=" + dumpQuoted(getText());
    out += " icon=" + iconPath_;
    // Where the text stands once it was arranged with its font, as a label's
    // text block.
    if (icon_.getImage() != nullptr && !arrangedWithoutFont_ && textWidth_ > 0.0f)
        out += " textbox=" + dumpNumber(textOffset_.x) + "," + dumpNumber(textOffset_.y) + "," +
               dumpNumber(textWidth_) + "," + dumpNumber(textHeight_);
}
