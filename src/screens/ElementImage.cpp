/*
 * Draws one element as a stack of image regions, with an optional caption fitted below the
 * picture. refresh() fetches the regions for the current border style and lays out the caption;
 * draw() calls it again when the game record asks for another style, then paints everything in the
 * border's units under one scale. Caption work is cached in two steps: a key of text, fonts,
 * rectangle and one-line width spares the wrapping, and the laid-out runs are reused until the key
 * or the colour changes. The describing methods report from the same cached values.
 */
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "model/Game.h"
#include "resources/GroupImagesManager.h"
#include "ui/Flip.h"
#include "ui/SyllableBreaks.h"

#include <algorithm>
#include <cmath>

namespace {

// The editions that lay a substrate under every element.
bool gameHasSubstrate()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return false;
    const std::string id = device->getGameID();
    return id == "ZembleTarrow" || id == "ZembleMunt";
}

// The record as the game state keeps it; another kind of record has no state.
const Game::ElementInfo* gameRecord(const LogicElementInfo* element)
{
    return dynamic_cast<const Game::ElementInfo*>(element);
}

// Used both for drawing and in getCaptionBlock, so that the reported block lies where the text is
// drawn.
constexpr unsigned kCaptionAlign = kAlignCentreH | kAlignCentreV | kAlignSnapped;

} // namespace

// Fonts compare by address. The colour is not part of the key, because it affects the runs but not
// the wrapping.
bool ElementImage::CaptionKey::operator==(const CaptionKey& other) const
{
    return source == other.source && std::equal(std::begin(fonts), std::end(fonts), std::begin(other.fonts)) &&
           rect == other.rect && oneLine == other.oneLine;
}

ElementImage::ElementImage(const std::string& elementName, const std::string& widgetName)
    : BaseElementImage(elementName, widgetName)
{
    // Has to come before setFrame, which takes its size from the border fetched here. Inside a
    // constructor the call runs this class's refresh(), not an override in a subclass.
    refresh();
    setFrame(ofRectangle(0.0f, 0.0f, border_.getRect().width, border_.getRect().height));
}

ElementImage::ElementImage(LogicElementInfo* element) : BaseElementImage(element)
{
    refresh();
    setFrame(ofRectangle(0.0f, 0.0f, border_.getRect().width, border_.getRect().height));
}

ElementImage::ElementImage(LogicElementInfo* element, const std::string& widgetName)
    : BaseElementImage(element, widgetName)
{
    refresh();
    setFrame(ofRectangle(0.0f, 0.0f, border_.getRect().width, border_.getRect().height));
}

ElementImage::~ElementImage() = default;

void ElementImage::refresh()
{
    substrateShown_ = gameHasSubstrate();
    BaseElementImage::refresh();
    // The style must be settled before the regions are fetched, as it picks the border and later
    // the caption's colour. An element without a game record keeps the style it has.
    if (const Game::ElementInfo* record = gameRecord(getElement()))
        borderStyle_ = ElementImagesManager2::getElementStyle(record->getGhostTime() > 0, record->hasPair(),
                                                              record->isFinal());

    const std::string name = getElementName();
    if (ElementImagesManager2* images = getImagesManager()) {
        shadow_ = images->getStyleRegion(ElementBorderStyle::Shadow);
        selection_ = images->getStyleRegion(ElementBorderStyle::SelectBorder);
        overflow_ = images->getStyleRegion(ElementBorderStyle::Overflow);
        picture_ = images->getElementRegion(name);
        // Transparency is laid out like Solid and draws no frame.
        border_ = images->getStyleRegion(borderStyle_ == ElementBorderStyle::Transparency ? ElementBorderStyle::Solid
                                                                                          : borderStyle_);
        substrate_ = images->getStyleRegion(ElementBorderStyle::Substrate);
        addition_ = images->getAdditionRegion(name);
    } else {
        shadow_ = selection_ = overflow_ = picture_ = border_ = substrate_ = addition_ = ImageRegion();
    }

    const float bw = border_.getRect().width;
    const float bh = border_.getRect().height;
    const float pw = picture_.getRect().width;
    const float ph = picture_.getRect().height;
    // Centres the picture in the border; with a name it moves up by a quarter of the offset. A
    // border of 100 by 120 and a picture of 80 by 60 give (10, 30), or (10, 22.5) with a name.
    pictureOffset_ = ofPoint((bw - pw) / 2.0f, (bh - ph) / 2.0f, 0.0f);
    if (nameShown_)
        pictureOffset_.y *= 0.75f;
    if (nameShown_)
        layoutCaption(bw, bh, pw, ph);
}

// Computes the caption's rectangle, then wraps or cuts the text into it unless the key is
// unchanged. For a border of 100 by 120 and a picture of 80 by 60 the edge is 10, the width 76,
// the remaining height 40 and so the band 44 high; the rectangle starts at (13, 67).
void ElementImage::layoutCaption(float bw, float bh, float pw, float ph)
{
    const float edge = std::max(0.0f, (bw - pw) / 2.0f);
    const bool oneLine = oneLineWidth_ > 0.0f;
    // A set one-line width wins over the picture's; without a picture the border's width serves.
    const float width = oneLine ? oneLineWidth_ : pw != 0.0f ? pw - 4.0f : bw;
    const float rest = bh - ph - 2.0f * edge;
    float height = rest != 0.0f ? rest + 4.0f : bh;
    // The fonts are needed before the key is built, because they are part of it.
    if (getCaptionFont() == nullptr)
        loadCaptionFonts();
    // One line with no band for it: the line hangs from where the name starts.
    if (oneLine && rest == 0.0f && getCaptionFont() != nullptr)
        height = getCaptionFont()->getLineHeight();
    captionRect_ = ofRectangle((bw - width) / 2.0f + 1.0f, ph + edge - 3.0f, width, height);

    ElementImagesManager2* images = getImagesManager();
    const uint32_t color = images != nullptr ? images->getStyleColor(borderStyle_) : 0xFF000000u;
    // Checked ahead of the key, whose early return would otherwise keep runs laid out in the old
    // colour.
    if (color != captionColor_) {
        captionColor_ = color;
        captionRunsValid_ = false;
    }

    CaptionKey key;
    if (getElement() != nullptr)
        key.source = ElementImagesManager2::getCaption(getElementName(), borderStyle_);
    else
        key.source = ElementImagesManager2::localizedText(getElementName());
    key.fonts[0] = getCaptionFont();
    key.fonts[1] = getSmallCaptionFont();
    key.fonts[2] = getSmallestCaptionFont();
    key.rect = captionRect_;
    key.oneLine = oneLineWidth_;
    if (captionKeyValid_ && key == captionKey_)
        return;
    captionKey_ = key;
    captionKeyValid_ = true;
    captionRunsValid_ = false;

    captionFontLevel_ = 0;
    ScalingFont* font = getCaptionFont();
    // The text stays unwrapped for now. Once a font is there the key differs, and the layout is
    // done again.
    if (font == nullptr) {
        captionText_ = key.source;
        return;
    }
    // Limited to the range 0 to 1e9 first, because converting a float that int cannot hold is
    // undefined.
    const int wrapWidth = static_cast<int>(std::min(std::max(width, 0.0f), 1.0e9f));
    int wrappedHeight = 0;
    // A one-line caption is shortened, never set in a smaller font.
    if (oneLine) {
        captionText_ = cutCaption(*font, key.source, wrapWidth, wrappedHeight);
        return;
    }
    captionText_ = wrapCaption(*font, key.source, wrapWidth, wrappedHeight);
    ScalingFont* small = getSmallCaptionFont();
    // The first step down is taken when the text is higher than its rectangle, the second when the
    // small font needs more than two of its own lines: at a line height of 10, a block of 30 moves
    // on and one of 20 stays. The smallest font is kept even if its text is still too high.
    if (small != nullptr && static_cast<float>(wrappedHeight) > height) {
        captionFontLevel_ = 1;
        captionText_ = wrapCaption(*small, key.source, wrapWidth, wrappedHeight);
        ScalingFont* smallest = getSmallestCaptionFont();
        if (smallest != nullptr && static_cast<float>(wrappedHeight) > 2.0f * small->getLineHeight()) {
            captionFontLevel_ = 2;
            captionText_ = wrapCaption(*smallest, key.source, wrapWidth, wrappedHeight);
        }
    }
}

std::string ElementImage::wrapCaption(ScalingFont& font, const std::string& source, int width, int& height)
{
    std::string wrapped = wrapCaptionPlain(font, source, width, height);
    if (captionBrokenWords_ == 0)
        return wrapped;
    // A word wider than the caption: the words that do not fit are marked
    // between their syllables, where the wrap breaks them with a hyphen.
    std::string marked;
    size_t start = 0;
    // Words end at a space, an underscore or a line break, and the separator is copied back
    // unchanged. For "ab cd" the start goes 0, 3, 6 and the loop ends past the size of 5.
    while (start <= source.size()) {
        size_t end = source.find_first_of(" _\n", start);
        if (end == std::string::npos)
            end = source.size();
        const std::string word = source.substr(start, end - start);
        // A word that already contains "|" is left as it is; the others are marked only if they
        // are too wide on their own.
        const bool wide = word.find('|') == std::string::npos &&
                          font.getSpanWidth(word.data(), word.data() + word.size(), false) > static_cast<float>(width);
        marked += wide ? markSyllableBreaks(word) : word;
        if (end < source.size())
            marked += source[end];
        start = end + 1;
    }
    // With nothing marked, the first wrap and its measurements still stand.
    if (marked == source)
        return wrapped;
    return wrapCaptionPlain(font, marked, width, height);
}

// Each call overwrites the caption's width, height and broken-word count, so after several tries
// they belong to the text wrapped last, which is the one layoutCaption keeps.
std::string ElementImage::wrapCaptionPlain(ScalingFont& font, const std::string& source, int width, int& height)
{
    int wrappedWidth = 0;
    height = 0;
    TextWrapMeasure measure;
    std::string wrapped = wrapTextToWidth(font, source, width, 0, &wrappedWidth, &height, &measure);
    captionWidth_ = wrappedWidth;
    captionHeight_ = height;
    captionBrokenWords_ = measure.brokenWords;
    return wrapped;
}

std::string ElementImage::cutCaption(ScalingFont& font, const std::string& source, int width, int& height)
{
    static const std::string kCut = "...";
    // One line: the breaks a name may carry are spaces here.
    std::string line = source;
    std::replace(line.begin(), line.end(), '\n', ' ');
    auto widthOf = [&font](const std::string& text) {
        return text.empty() ? 0.0f : font.getSpanWidth(text.data(), text.data() + text.size(), false);
    };
    const float room = static_cast<float>(width);
    // An empty line measures 0 and the width is not negative, so a line that gets in here has at
    // least one byte to take away.
    if (widthOf(line) > room) {
        // The longest start of whole characters that fits with the mark.
        size_t keep = line.size();
        // Steps back at least one character per round and passes over UTF-8 continuation bytes, so
        // no character is split. For the bytes C3 84 62, keep goes from 3 to 2 and then straight
        // to 0. If not even one character fits beside the mark, the mark stands alone.
        do {
            do
                --keep;
            while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0u) == 0x80u);
        } while (keep > 0 && widthOf(line.substr(0, keep) + kCut) > room);
        // Drops spaces before the mark, so "abc " becomes "abc..." and not "abc ...".
        while (keep > 0 && line[keep - 1] == ' ')
            --keep;
        line = line.substr(0, keep) + kCut;
    }
    // Rounded up, so the stored width is not smaller than the measured one.
    captionWidth_ = static_cast<int>(std::ceil(widthOf(line)));
    captionHeight_ = static_cast<int>(std::lround(font.getLineHeight()));
    captionBrokenWords_ = 0;
    height = captionHeight_;
    return line;
}

void ElementImage::draw()
{
    if (const Game::ElementInfo* record = gameRecord(getElement())) {
        const ElementBorderStyle style =
            ElementImagesManager2::getElementStyle(record->getGhostTime() > 0, record->hasPair(), record->isFinal());
        // A ghost whose time is not 0 is refreshed at every draw, even with the style unchanged,
        // so its caption text is fetched anew; the key avoids a new wrap while that text stays the
        // same.
        if (style != borderStyle_ || (borderStyle_ == ElementBorderStyle::Ghost && record->getGhostTime() != 0))
            refresh();
        borderStyle_ = style;
    }
    const float bw = border_.getRect().width;
    const float bh = border_.getRect().height;
    // Without a border there is no scale to draw at.
    if (!(bw > 0.0f) || !(bh > 0.0f))
        return;
    const ofRectangle frame = getFrame();
    // The larger ratio applies to both axes, which keeps the proportions: a border of 100 by 120
    // in a frame of 200 by 120 is drawn at scale 2, so it reaches below the frame.
    const float scale = std::max(frame.width / bw, frame.height / bh);
    ofPushMatrix();
    ofScale(scale, scale, 1.0f);
    ofSetHexColor(0xFFFFFFFFu);

    const LogicElementInfo* element = getElement();
    if (substrateShown_ && element != nullptr) {
        if (ScalingImage* image = substrate_.getImage()) {
            ScreenServices* services = ScreenServices::instance();
            GroupImagesManager* groups = services != nullptr ? services->getGroupImagesManager() : nullptr;
            ofSetHexColor(groups != nullptr ? groups->getGroupColor(element->getGroup()) : 0xFFFFFFFFu);
            const ofRectangle& rect = border_.getRect();
            image->draw(rect.x, rect.y, rect.width, rect.height);
            // Back to white, or the group's colour would tint the regions drawn next.
            ofSetColor(255, 255, 255, 255);
        }
    }
    // The transparent style leaves out shadow, border and overflow; picture, caption and selection
    // are still drawn. The order is back to front, so the overflow region covers the caption.
    const bool framed = borderStyle_ != ElementBorderStyle::Transparency;
    if (framed) {
        drawRegion(shadow_, 0.0f, 0.0f);
        drawRegion(border_, 0.0f, 0.0f);
    }
    drawRegion(picture_, pictureOffset_.x, pictureOffset_.y);
    if (nameShown_)
        drawCaption();
    if (framed)
        drawRegion(overflow_, 0.0f, 0.0f);
    if (isSelected())
        drawRegion(selection_, 0.0f, 0.0f);
    if (element != nullptr && element->isQuest()) {
        ofSetHexColor(0xFFFFFFFFu);
        drawRegion(addition_, 0.0f, 0.0f);
    }
    ofPopMatrix();
}

void ElementImage::drawRegion(const ImageRegion& region, float x, float y)
{
    ScalingImage* image = region.getImage();
    if (image == nullptr)
        return;
    const ofRectangle& rect = region.getRect();
    // Only the source rectangle goes through flipRect; the place and size of the drawing stay the
    // same.
    const ofRectangle source = flipRect(this, rect);
    image->drawSubsection(x, y, rect.width, rect.height, source.x, source.y, source.width, source.height);
}

// A level whose font is missing falls back to the next larger one, from smallest to small to the
// normal caption font.
ScalingFont* ElementImage::captionDrawFont() const
{
    if (captionFontLevel_ == 2 && getSmallestCaptionFont() != nullptr)
        return getSmallestCaptionFont();
    if (captionFontLevel_ > 0 && getSmallCaptionFont() != nullptr)
        return getSmallCaptionFont();
    return getCaptionFont();
}

void ElementImage::drawCaption()
{
    ScalingFont* font = captionDrawFont();
    if (font == nullptr)
        return;
    if (!captionRunsValid_) {
        // Laying out draws the runs once.
        captionRuns_ = layoutTextRuns(*font, captionRect_, captionText_, false, captionColor_, 0, kCaptionAlign);
        captionRunsValid_ = true;
    } else {
        drawTextRuns(*font, captionRuns_, captionColor_, 0);
    }
}

void ElementImage::describe(std::string& out) const
{
    out += " element=" + getElementName() + " style=" + std::to_string(static_cast<int>(borderStyle_));
    out += screenRectText(*this);
    ofRectangle block;
    if (getCaptionBlock(block)) {
        auto whole = [](float value) { return std::to_string(static_cast<long>(std::lround(value))); };
        out += " caption=" + whole(block.x) + "," + whole(block.y) + "," + whole(block.width) + "," +
               whole(block.height);
        out += describeCaptionLines();
    }
    // The selection frame is drawn over the picture and its caption.
    if (isSelected())
        out += " selected=1";
}

// Uses the same scale as draw(), so the block is in the frame's units, measured from the widget's
// origin: lines at (20, 70), 60 by 20, at scale 2 give (40, 140), 120 by 40. When it returns
// false, the block is left untouched.
bool ElementImage::getCaptionBlock(ofRectangle& block) const
{
    const float bw = border_.getRect().width;
    const float bh = border_.getRect().height;
    if (!nameShown_ || captionText_.empty() || !(bw > 0.0f) || !(bh > 0.0f))
        return false;
    const ofRectangle frame = getFrame();
    const float scale = std::max(frame.width / bw, frame.height / bh);
    const ofRectangle lines = alignedTextBlock(captionRect_, static_cast<float>(captionWidth_),
                                               static_cast<float>(captionHeight_), kCaptionAlign);
    block = ofRectangle(lines.x * scale, lines.y * scale, lines.width * scale, lines.height * scale);
    return true;
}

std::string ElementImage::describeCaptionLines() const
{
    std::string out;
    if (captionBrokenWords_ > 0)
        out += " broken=" + std::to_string(captionBrokenWords_);
    return out + " lines=" + std::to_string(getCaptionLineCount()) + " captionfont=" + getCaptionFontName();
}

int ElementImage::getCaptionLineCount() const
{
    if (captionText_.empty())
        return 0;
    // Wrapped lines are separated by line breaks, so two breaks mean three lines.
    return 1 + static_cast<int>(std::count(captionText_.begin(), captionText_.end(), '\n'));
}

std::string ElementImage::getCaptionFontName() const
{
    const ScalingFont* font = captionDrawFont();
    if (font == nullptr)
        return "";
    // The font is recognised by its address, smallest first. A caption font that is not the
    // manager's "element" font is reported as "small", also when there is no manager to ask.
    if (font == getSmallestCaptionFont())
        return "veryverysmall";
    if (font == getSmallCaptionFont())
        return "verysmall";
    ScreenServices* services = ScreenServices::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    return fonts != nullptr && fonts->getFont("element") == font ? "element" : "small";
}
