/*
 * Turns a localisation key or literal text into laid-out runs and draws them from a cache.
 * wrapText fetches the display text, wraps it and measures it; draw lays the runs out when
 * textRuns_ is empty and otherwise draws the cached ones. The setters for font, line height and
 * alignment mark the layout dirty and leave it to arrangeChildren to wrap again and drop the runs,
 * while setText drops them itself. An empty displayText_ tells fitToText that the text must be
 * measured again.
 */
#include "ui/Label.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "resources/Localization.h"
#include "graphics/ScreenScaler.h"
#include "ui/WidgetDump.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

namespace label_detail {

// The attribute read as a whole hexadecimal value (empty reads as 0); false
// when absent or not completely hexadecimal.
bool readHexAttribute(const TiXmlElement* element, const char* name, uint32_t& value)
{
    const char* text = element->Attribute(name);
    if (text == nullptr)
        return false;
    bool ok = false;
    unsigned long parsed = parseHex(text, ok);
    if (!ok)
        return false;
    // Where unsigned long has 64 bits, a value of more than eight digits is capped instead of
    // losing its upper digits: 123456789 gives FFFFFFFF, not 23456789.
    value = parsed > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(parsed);
    return true;
}

} // namespace label_detail

Label::Label() = default;

Label::Label(const std::string& name) : Widget(name) {}

Label::~Label() = default;

void Label::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    noFormat_ = element->Attribute("no_format") != nullptr && xmlAttrInt(element, "no_format", 0) == 1;
    fontName_ = xmlAttrString(element, "font", emptyString);
    uint32_t color = 0;
    if (label_detail::readHexAttribute(element, "color", color))
        setColor(color);
    if (element->Attribute("lineHeight") != nullptr)
        setLineHeight(xmlAttrInt(element, "lineHeight", 0));
    if (const char* align = element->Attribute("align"))
        setAlign(parseAlign(align));
    // The attribute is taken as a localisation key. It is looked up only in wrapText, so reading
    // the "empty" flag after this line is still in time.
    if (const char* text = element->Attribute("text"))
        setText(true, text);
    emptyIfMissing_ = element->Attribute("empty") != nullptr && xmlAttrInt(element, "empty", 0) == 1;
    if (element->Attribute("dxShadow") != nullptr) {
        shadowOffset_.x = xmlAttrFloat(element, "dxShadow", 0.0f);
        hasShadow_ = true;
    }
    if (element->Attribute("dyShadow") != nullptr)
        shadowOffset_.y = xmlAttrFloat(element, "dyShadow", 0.0f);
    // The result can be ignored: on failure the colour is not written, so shadowColor_ keeps its
    // earlier value.
    label_detail::readHexAttribute(element, "colorShadow", shadowColor_);
}

ScalingFont* Label::getFont() const
{
    WidgetServices* services = WidgetServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    return fonts != nullptr && !fontName_.empty() ? fonts->getFont(fontName_) : nullptr;
}

void Label::setFont(const std::string& name)
{
    if (name == fontName_)
        return;
    fontName_ = name;
    // Emptying the display text makes the next fitToText measure with the new font. The cached
    // runs stay until arrangeChildren drops them.
    displayText_.clear();
    textBounds_ = ofRectangle();
    setLayoutDirty();
}

void Label::setLineHeight(int lineHeight)
{
    if (lineHeight == lineHeight_)
        return;
    lineHeight_ = lineHeight;
    setLayoutDirty();
}

void Label::setAlign(unsigned align)
{
    if (align == align_)
        return;
    align_ = align;
    setLayoutDirty();
}

void Label::setColor(uint32_t color)
{
    textColor_ = color;
}

void Label::clearRuns()
{
    textRuns_.clear();
    shadowRuns_.clear();
}

void Label::setText(bool textIsId, const std::string& text)
{
    if (textIsId == textIsId_ && text == sourceText_)
        return;
    sourceText_ = text;
    textIsId_ = textIsId;
    // No layout is requested here: with the runs gone, the next draw wraps and lays out the new
    // text within the present bounds. The frame keeps its size until something calls fitToText.
    displayText_.clear();
    textBounds_ = ofRectangle();
    clearRuns();
}

void Label::wrapText(bool clearRunsFirst, float width)
{
    if (clearRunsFirst)
        clearRuns();
    ScalingFont* font = getFont();
    wrapMeasure_ = TextWrapMeasure();
    if (sourceText_.empty() || font == nullptr) {
        displayText_.clear();
        return;
    }
    // A zero width means the frame's own width. If that is zero too there is nothing to wrap to,
    // and displayText_ is left empty so that a later fitToText tries again.
    if (width == 0.0f)
        width = getFrame().width;
    if (width == 0.0f) {
        displayText_.clear();
        return;
    }
    WidgetServices* services = WidgetServices::instance();
    Localization* localization = services != nullptr ? services->getLocalization() : nullptr;
    // Without a localisation service the key itself becomes the display text.
    if (textIsId_ && localization != nullptr)
        displayText_ =
            localization->getString(sourceText_, emptyIfMissing_ ? Localization::kEmptyWhenMissing : 0);
    else
        displayText_ = sourceText_;
    if (noFormat_) {
        wrappedText_ = displayText_;
        // The bounds stay empty in this mode, so fitToText finds no text size to grow the frame
        // by.
        textBounds_ = ofRectangle();
        // Drawn unwrapped: each line measured whole, without its markup.
        TextMarkers markers;
        const std::string plain = parseTextMarkup(displayText_, textColor_, markers);
        // The bound is inclusive so that an empty last line is counted. For "a\n" the size is 2:
        // the first pass measures "a" and sets start to 2, the second measures an empty line and
        // sets start to 3, which ends the loop.
        for (size_t start = 0; start <= plain.size();) {
            size_t end = std::min(plain.find('\n', start), plain.size());
            wrapMeasure_.lineWidths.push_back(font->getSpanWidth(plain.data() + start, plain.data() + end, true));
            start = end + 1;
        }
        return;
    }
    int wrappedWidth = 0;
    int wrappedHeight = 0;
    // Capped before the cast because a float beyond the range of int has no defined conversion. A
    // negative width gives 0, and 120.7 gives 120.
    int whole = width > 0.0f ? static_cast<int>(std::min(width, 1.0e9f)) : 0;
    wrappedText_ =
        wrapTextToWidth(*font, displayText_, whole, lineHeight_, &wrappedWidth, &wrappedHeight, &wrapMeasure_);
    textBounds_ = ofRectangle(0.0f, 0.0f, static_cast<float>(wrappedWidth), static_cast<float>(wrappedHeight));
}

bool Label::fitToText()
{
    if (getFont() == nullptr)
        return true;
    ofRectangle frame = getFrame();
    // A label without a width wraps to the design screen's width, then takes the width its text
    // really used. A 0 by 0 frame whose text measures 300 by 40 becomes 300 by 40, while a 200 by
    // 50 frame with text 30 high keeps its size.
    float width = frame.width != 0.0f ? frame.width : static_cast<float>(ScreenScaler::instance().getDesignWidth());
    if (displayText_.empty())
        wrapText(true, width);
    if (textBounds_.height > frame.height)
        frame.height = textBounds_.height;
    if (frame.width == 0.0f)
        frame.width = textBounds_.width;
    setFrame(frame);
    return true;
}

bool Label::fitToChildren(bool)
{
    return fitToText();
}

void Label::willAppear()
{
    Widget::willAppear();
    // A label that already has a height keeps it and only has its text laid out again.
    if (getBounds().height != 0.0f)
        setLayoutDirty();
    else
        fitToText();
}

void Label::arrangeChildren()
{
    Widget::arrangeChildren();
    wrapText(true, 0.0f);
}

uint32_t Label::withLabelAlpha(uint32_t color) const
{
    float alpha = getAlpha();
    if (alpha == 1.0f)
        return color;
    float own = static_cast<float>(color >> 24) / 255.0f;
    // Scales the colour's own alpha and drops the fraction: FF at a label alpha of 0.5 gives
    // 127.5, stored as 7F. The colour channels are left as they are.
    auto byte = static_cast<uint32_t>(alpha * own * 255.0f);
    return (color & 0x00FFFFFFu) | ((byte & 0xFFu) << 24);
}

void Label::draw()
{
    ScalingFont* font = getFont();
    if (font == nullptr || sourceText_.empty())
        return;
    const ofRectangle bounds = getBounds();
    const ofRectangle textRect(0.0f, 0.0f, bounds.width, bounds.height);
    const ofRectangle shadowRect(shadowOffset_.x, shadowOffset_.y, bounds.width, bounds.height);
    const uint32_t textColor = withLabelAlpha(textColor_);
    const uint32_t shadowColor = withLabelAlpha(shadowColor_);
    if (textRuns_.empty()) {
        // setText leaves displayText_ empty, so it must be filled before the runs are laid out.
        // The runs are built from displayText_, not from wrappedText_.
        wrapText(false, 0.0f);
        if (hasShadow_) {
            shadowRuns_ =
                layoutTextRuns(*font, shadowRect, displayText_, !noFormat_, shadowColor, lineHeight_, align_);
            // Images in the markup cast no shadow; only the remaining runs are drawn at the shadow
            // offset.
            removeImageRuns(shadowRuns_);
        }
        textRuns_ = layoutTextRuns(*font, textRect, displayText_, !noFormat_, textColor, lineHeight_, align_);
        ++layoutCount_;
        return;
    }
    // The shadow goes first so that the text covers it where they overlap.
    if (hasShadow_)
        drawTextRuns(*font, shadowRuns_, shadowColor, lineHeight_);
    drawTextRuns(*font, textRuns_, textColor, lineHeight_);
}

void Label::describe(std::string& out) const
{
    out += " font=";
    out += fontName_;
    out += " text=";
    out += dumpQuoted(displayText_);
    if (displayText_.empty() || wrapMeasure_.lineWidths.empty())
        return;
    out += " textw=";
    float widest = 0.0f;
    for (size_t i = 0; i < wrapMeasure_.lineWidths.size(); ++i) {
        if (i > 0)
            out += ',';
        out += dumpNumber(wrapMeasure_.lineWidths[i]);
        widest = std::max(widest, wrapMeasure_.lineWidths[i]);
    }
    const ofRectangle frame = getFrame();
    ScalingFont* font = getFont();
    float height = textBounds_.height;
    // Unformatted text has no measured height in textBounds_, so it is worked out from the lines:
    // three lines at a line height of 20 give 60. With a line height of 0 the font's own, cut to a
    // whole number, is used.
    if (noFormat_ && font != nullptr)
        height = static_cast<float>(wrapMeasure_.lineWidths.size()) *
                 (lineHeight_ != 0 ? static_cast<float>(lineHeight_) : std::trunc(font->getLineHeight()));
    const ofRectangle block = alignedTextBlock(ofRectangle(0.0f, 0.0f, frame.width, frame.height),
                                               widest, height, align_);
    out += " textbox=" + dumpNumber(block.x) + "," + dumpNumber(block.y) + "," + dumpNumber(block.width) + "," +
           dumpNumber(block.height);
    if (wrapMeasure_.brokenWords > 0)
        out += " broken=" + std::to_string(wrapMeasure_.brokenWords);
}
