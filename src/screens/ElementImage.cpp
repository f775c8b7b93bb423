#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "model/Game.h"
#include "resources/GroupImagesManager.h"
#include "ui/Flip.h"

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

constexpr unsigned kCaptionAlign = kAlignCentreH | kAlignCentreV | kAlignSnapped;

} // namespace

bool ElementImage::CaptionKey::operator==(const CaptionKey& other) const
{
    return source == other.source && std::equal(std::begin(fonts), std::end(fonts), std::begin(other.fonts)) &&
           rect == other.rect;
}

ElementImage::ElementImage(const std::string& elementName, const std::string& widgetName)
    : BaseElementImage(elementName, widgetName)
{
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
    pictureOffset_ = ofPoint((bw - pw) / 2.0f, (bh - ph) / 2.0f, 0.0f);
    if (nameShown_)
        pictureOffset_.y *= 0.75f;
    if (nameShown_)
        layoutCaption(bw, bh, pw, ph);
}

void ElementImage::layoutCaption(float bw, float bh, float pw, float ph)
{
    const float edge = std::max(0.0f, (bw - pw) / 2.0f);
    const float width = pw != 0.0f ? pw - 4.0f : bw;
    const float rest = bh - ph - 2.0f * edge;
    const float height = rest != 0.0f ? rest + 4.0f : bh;
    captionRect_ = ofRectangle((bw - width) / 2.0f + 1.0f, ph + edge - 3.0f, width, height);

    ElementImagesManager2* images = getImagesManager();
    const uint32_t color = images != nullptr ? images->getStyleColor(borderStyle_) : 0xFF000000u;
    if (color != captionColor_) {
        captionColor_ = color;
        captionRunsValid_ = false;
    }

    CaptionKey key;
    if (getElement() != nullptr)
        key.source = ElementImagesManager2::getCaption(getElementName(), borderStyle_);
    else
        key.source = ElementImagesManager2::localizedText(getElementName());
    if (getCaptionFont() == nullptr)
        loadCaptionFonts();
    key.fonts[0] = getCaptionFont();
    key.fonts[1] = getSmallCaptionFont();
    key.fonts[2] = getSmallestCaptionFont();
    key.rect = captionRect_;
    if (captionKeyValid_ && key == captionKey_)
        return;
    captionKey_ = key;
    captionKeyValid_ = true;
    captionRunsValid_ = false;

    captionFontLevel_ = 0;
    captionScale_ = 1.0f;
    ScalingFont* font = getCaptionFont();
    if (font == nullptr) {
        captionText_ = key.source;
        return;
    }
    const int wrapWidth = static_cast<int>(std::min(std::max(width, 0.0f), 1.0e9f));
    int wrappedHeight = 0;
    captionText_ = wrapCaption(*font, key.source, wrapWidth, wrappedHeight);
    ScalingFont* small = getSmallCaptionFont();
    if (small != nullptr && static_cast<float>(wrappedHeight) > height) {
        captionFontLevel_ = 1;
        captionText_ = wrapCaption(*small, key.source, wrapWidth, wrappedHeight);
        ScalingFont* smallest = getSmallestCaptionFont();
        if (smallest != nullptr && static_cast<float>(wrappedHeight) > 2.0f * small->getLineHeight()) {
            captionFontLevel_ = 2;
            captionText_ = wrapCaption(*smallest, key.source, wrapWidth, wrappedHeight);
        }
    }
    if (captionBrokenWords_ > 0 && wrapWidth > 0)
        shrinkCaptionToFit(*captionDrawFont(), key.source, static_cast<float>(wrapWidth));
}

void ElementImage::shrinkCaptionToFit(ScalingFont& font, const std::string& source, float width)
{
    // The widest piece the wrap cannot break: the text between spaces,
    // underscores, line ends and soft-hyphen marks.
    float widest = 0.0f;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find_first_of(" _\n|", start);
        if (end == std::string::npos)
            end = source.size();
        if (end > start)
            widest = std::max(widest, font.getSpanWidth(source.data() + start, source.data() + end, false));
        start = end + 1;
    }
    const float wide = std::ceil(widest);
    if (!(wide > width) || wide > 1.0e9f)
        return;
    int height = 0;
    captionText_ = wrapCaption(font, source, static_cast<int>(wide), height);
    captionScale_ = width / wide;
}

std::string ElementImage::wrapCaption(ScalingFont& font, const std::string& source, int width, int& height)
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

void ElementImage::draw()
{
    if (const Game::ElementInfo* record = gameRecord(getElement())) {
        const ElementBorderStyle style =
            ElementImagesManager2::getElementStyle(record->getGhostTime() > 0, record->hasPair(), record->isFinal());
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
            ofSetColor(255, 255, 255, 255);
        }
    }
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
    const ofRectangle source = flipRect(this, rect);
    image->drawSubsection(x, y, rect.width, rect.height, source.x, source.y, source.width, source.height);
}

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
    // A shrunk caption is laid out in its rectangle enlarged by the inverse of
    // the scale and drawn scaled down onto it.
    const bool scaled = captionScale_ != 1.0f && captionScale_ > 0.0f;
    ofRectangle rect = captionRect_;
    if (scaled) {
        ofPushMatrix();
        ScreenScaler::instance().translate(captionRect_.x, captionRect_.y, 0.0f);
        ofScale(captionScale_, captionScale_, 1.0f);
        rect = ofRectangle(0.0f, 0.0f, captionRect_.width / captionScale_, captionRect_.height / captionScale_);
    }
    if (!captionRunsValid_) {
        // Laying out draws the runs once.
        captionRuns_ = layoutTextRuns(*font, rect, captionText_, false, captionColor_, 0, kCaptionAlign);
        captionRunsValid_ = true;
    } else {
        drawTextRuns(*font, captionRuns_, captionColor_, 0);
    }
    if (scaled)
        ofPopMatrix();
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
        if (captionBrokenWords_ > 0)
            out += " broken=" + std::to_string(captionBrokenWords_);
    }
    // The selection frame is drawn over the picture and its caption.
    if (isSelected())
        out += " selected=1";
}

bool ElementImage::getCaptionBlock(ofRectangle& block) const
{
    const float bw = border_.getRect().width;
    const float bh = border_.getRect().height;
    if (!nameShown_ || captionText_.empty() || !(bw > 0.0f) || !(bh > 0.0f))
        return false;
    const ofRectangle frame = getFrame();
    const float scale = std::max(frame.width / bw, frame.height / bh);
    const ofRectangle lines = alignedTextBlock(captionRect_, static_cast<float>(captionWidth_) * captionScale_,
                                               static_cast<float>(captionHeight_) * captionScale_, kCaptionAlign);
    block = ofRectangle(lines.x * scale, lines.y * scale, lines.width * scale, lines.height * scale);
    return true;
}
