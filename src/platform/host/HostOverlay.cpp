/*
 * Draws everything that lies over the game: the splash, then the wait view, then the pushed items
 * in order, so the last item is on top. Input goes the other way, to the topmost unfinished modal
 * item only. Items are owned here and leave only in `updateItems`, after they have marked
 * themselves finished. Pictures are uploaded on first use and cached by the address of their
 * PngImage; the drawing helpers share that cache and one font. They work in pixels, while items
 * are given sizes and touches in points.
 */
#include "platform/host/HostOverlay.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofTrueTypeFont.h"
#include "graphics/uniMapper.h"
#include "utils/ofUtils.h"
#include "platform/host/HostWaitView.h"
#include "platform/host/PngImage.h"
#include "platform/ios/IOSAutoSplashView.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// How far above drawText's y the line box starts, in points: drawString takes
// the top of the line box, and the glyphs start about 7 pixels below it at 14
// points.
constexpr float kTextLift = 0.3f * 14.0f;

// Rounds up to a power of two: 100 gives 128, 128 stays 128, and 0 gives 1.
uint32_t overlayPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Draws the part [u0, u1] x [0, v] of a texture into a pixel rectangle.
void overlayQuad(float x, float y, float w, float h, float u0, float u1, float v)
{
    const GLfloat corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    const GLfloat coords[8] = {u0, 0.0f, u1, 0.0f, u1, v, u0, v};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // The coordinates are a local array, so the pointer to them must not stay in use; fillRect,
    // which sets none, would otherwise draw with it.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

} // namespace

HostOverlay& HostOverlay::instance()
{
    static HostOverlay overlay;
    return overlay;
}

void HostOverlay::setSplash(IOSAutoSplashView* splash)
{
    // The cache knows pictures by address only, and another splash's picture could come to lie at
    // an old address and be given the old texture. Replacing or clearing a splash therefore marks
    // the whole cache for release at the next `draw`; setting the first one does not.
    if (splash_ != nullptr && splash != splash_)
        staleTextures_ = true;
    splash_ = splash;
}

void HostOverlay::releaseTextures()
{
    for (auto& entry : textures_)
        if (entry.second.id != 0)
            glDeleteTextures(1, &entry.second.id);
    textures_.clear();
    staleTextures_ = false;
    // The font goes with the textures, and clearing `fontTried_` lets the next text load it again,
    // also after an earlier failure.
    font_.reset();
    fontTried_ = false;
}

void HostOverlay::forgetTexture(const PngImage& image)
{
    // Must be called before a picture drawn through the cache is destroyed, or its entry would
    // remain under an address that may be used again.
    auto found = textures_.find(&image);
    if (found == textures_.end())
        return;
    if (found->second.id != 0)
        glDeleteTextures(1, &found->second.id);
    textures_.erase(found);
}

const HostOverlay::Texture* HostOverlay::textureFor(const PngImage& image)
{
    if (image.width == 0 || image.height == 0)
        return nullptr;
    // A hit returns the texture as uploaded. Pixels changed since then are not noticed; that takes
    // `refreshTexture`.
    auto found = textures_.find(&image);
    if (found != textures_.end())
        return &found->second;
    Texture texture;
    uint32_t tw = overlayPowerOfTwo(image.width);
    uint32_t th = overlayPowerOfTwo(image.height);
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are handed over tightly packed, without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only reserves the storage, with sides rounded up to powers of two; uploadPixels fills the
    // picture's part.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(tw), static_cast<GLsizei>(th), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // The share of the texture the picture covers: 100 x 50 pixels in 128 x 64 give u and v of
    // 0.78125. Drawing up to these keeps the unused part out of sight.
    texture.u = static_cast<float>(image.width) / static_cast<float>(tw);
    texture.v = static_cast<float>(image.height) / static_cast<float>(th);
    texture.width = image.width;
    texture.height = image.height;
    uploadPixels(image, tw, th);
    return &(textures_[&image] = texture);
}

// Expects the target texture to be bound already, with storage of the given size. Where the
// picture fills a side completely there is no spare row or column, and clamping to the edge does
// the same work.
void HostOverlay::uploadPixels(const PngImage& image, uint32_t textureWidth, uint32_t textureHeight)
{
    const GLsizei w = static_cast<GLsizei>(image.width);
    const GLsizei h = static_cast<GLsizei>(image.height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The picture's last row and column repeated beside it, so that filtering
    // at its right and bottom edges blends with the picture, not the
    // texture's unused part.
    if (image.height < textureHeight)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h, w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.rgba.data() + static_cast<size_t>(image.height - 1) * image.width * 4);
    if (image.width < textureWidth) {
        // The column also covers the repeated row, so that the corner is filled: a 100 x 50
        // picture in a 128 x 64 texture gets 51 pixels at x 100, the last one again from row 49.
        const size_t rows = image.height + (image.height < textureHeight ? 1 : 0);
        edge_.resize(rows * 4);
        for (size_t y = 0; y < rows; ++y) {
            const size_t from = (std::min<size_t>(y, image.height - 1) * image.width + image.width - 1) * 4;
            std::copy_n(image.rgba.data() + from, 4, edge_.data() + y * 4);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, w, 0, 1, static_cast<GLsizei>(rows), GL_RGBA, GL_UNSIGNED_BYTE,
                        edge_.data());
    }
}

void HostOverlay::refreshTexture(const PngImage& image)
{
    // With the size unchanged, the pixels go into the existing texture and no new storage is made,
    // which suits pictures that change often. A new size needs a new texture, as its storage and
    // its u and v no longer fit.
    auto found = textures_.find(&image);
    if (found == textures_.end() || found->second.id == 0 || found->second.width != image.width ||
        found->second.height != image.height) {
        forgetTexture(image);
        textureFor(image);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, found->second.id);
    uploadPixels(image, overlayPowerOfTwo(image.width), overlayPowerOfTwo(image.height));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void HostOverlay::prepareTextures()
{
    if (splash_ == nullptr)
        return;
    // Called only to fill the cache; the returned textures are looked up again in drawSplash.
    textureFor(splash_->splashImage());
    textureFor(splash_->barImage());
    textureFor(splash_->starImage());
}

void HostOverlay::draw(int width, int height)
{
    // Before any drawing, so that nothing in this frame uses a texture kept from an earlier
    // splash.
    if (staleTextures_)
        releaseTextures();
    if (splash_ != nullptr)
        drawSplash(width, height);
    const uint64_t now = HostClock::monotonicMicros();
    // The wait view dims the game; the host's own windows (a store's payment
    // window, an alert) stand over it, as the system's do.
    updateWaitView(now);
    if (waitView_ != nullptr)
        waitView_->draw(width, height, now);
    // Items get the window in points: 750 pixels at a scale of 2 are 375. An item must not push
    // another from its `draw`, since that could move the vector under this loop.
    for (const auto& item : items_)
        if (!item->isFinished())
            item->draw(*this, static_cast<float>(width) / pointScale_, static_cast<float>(height) / pointScale_,
                       pointScale_);
}

HostWaitView* HostOverlay::showWaitView(IOSWaitScreenDelegate* delegate)
{
    waitView_ = std::make_unique<HostWaitView>(delegate, HostClock::monotonicMicros());
    return waitView_.get();
}

void HostOverlay::removeWaitView(HostWaitView* view)
{
    // Only the view now shown is removed; null, or a view that was already replaced, changes
    // nothing.
    if (view != nullptr && view == waitView_.get())
        waitView_.reset();
}

void HostOverlay::updateWaitView(uint64_t nowMicros)
{
    if (waitView_ == nullptr || !waitView_->isFinished(nowMicros))
        return;
    // Gone before the delegate hears of it: it may show a new view.
    std::unique_ptr<HostWaitView> finished = std::move(waitView_);
    finished->notifyRemoved();
}

void HostOverlay::drawSplash(int width, int height)
{
    IOSAutoSplashView& splash = *splash_;
    // The frames read below come from this layout, so bounds and layout must be set first. The
    // bounds are in pixels, and so are the frames.
    splash.setBounds(static_cast<float>(width), static_cast<float>(height));
    splash.layoutSubviews();
    float alpha = splash.getAlpha();
    if (alpha <= 0.0f)
        return;
    IOSAutoSplashView::AnimationState anim = splash.currentAnimation();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // The launch picture, aspect fit.
    if (const Texture* t = textureFor(splash.splashImage())) {
        ofRectangle frame = splash.splashFrame();
        float iw = static_cast<float>(splash.splashImage().width);
        float ih = static_cast<float>(splash.splashImage().height);
        // The smaller ratio lets the whole picture fit: 100 x 50 in a 400 x 400 frame is scaled by
        // 4 to 400 x 200 and starts 100 below the frame's top.
        float fit = std::min(frame.width / iw, frame.height / ih);
        float w = iw * fit, h = ih * fit;
        glBindTexture(GL_TEXTURE_2D, t->id);
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        overlayQuad(frame.x + (frame.width - w) / 2.0f, frame.y + (frame.height - h) / 2.0f, w, h, 0.0f, t->u, t->v);
    }

    // The loading bar inside its container, masked to the revealed part.
    ofRectangle bar = splash.progressBarFrame();
    float barAlpha = alpha * anim.barAlpha;
    if (const Texture* t = textureFor(splash.barImage())) {
        ofRectangle image = splash.loadingFrame();
        // The revealed width is measured on the container but ends at the picture's own width.
        // With a bar of 200, a picture of 160 and half revealed, 100 are shown.
        float shown = std::min(anim.reveal * bar.width, image.width);
        if (shown > 0.0f && image.width > 0.0f) {
            glBindTexture(GL_TEXTURE_2D, t->id);
            glColor4f(1.0f, 1.0f, 1.0f, barAlpha);
            // The texture is cut in the same proportion as the rectangle, so the bar is uncovered
            // from the left and not squeezed.
            overlayQuad(image.x, image.y, shown, image.height, 0.0f, t->u * shown / image.width, t->v);
        }
    }
    // The star, a square of the bar's height centred on the revealing edge.
    if (const Texture* t = textureFor(splash.starImage())) {
        float side = bar.height;
        // `starX` is a fraction of the container's width, and the square is placed by its centre,
        // so it may reach past the bar's ends.
        float cx = bar.x + anim.starX * bar.width;
        float cy = bar.y + bar.height / 2.0f;
        glBindTexture(GL_TEXTURE_2D, t->id);
        glColor4f(1.0f, 1.0f, 1.0f, barAlpha * anim.starAlpha);
        overlayQuad(cx - side / 2.0f, cy - side / 2.0f, side, side, 0.0f, t->u, t->v);
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

HostOverlayItem* HostOverlay::push(std::unique_ptr<HostOverlayItem> item)
{
    float scale = DeviceProfile::current().scale;
    // `draw` divides by this, so a scale of zero or less is replaced by 1. It is read again at
    // each push.
    pointScale_ = scale > 0.0f ? scale : 1.0f;
    items_.push_back(std::move(item));
    return items_.back().get();
}

HostOverlayItem* HostOverlay::topModal() const
{
    // Searched from the back because the last item pushed is drawn on top. Items that are not
    // modal are passed over and get no input.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (!(*it)->isFinished() && (*it)->isModal())
            return it->get();
    return nullptr;
}

bool HostOverlay::coversWindow() const
{
    for (const auto& item : items_)
        if (!item->isFinished() && item->coversWindow())
            return true;
    return false;
}

bool HostOverlay::touch(HostOverlayItem::Touch phase, float x, float y)
{
    HostOverlayItem* item = topModal();
    if (item == nullptr)
        return false;
    // The result tells the caller that a modal item took the touch, whether or not the item did
    // anything with it; the game below should then not see it.
    item->touch(phase, x, y);
    return true;
}

bool HostOverlay::back()
{
    HostOverlayItem* item = topModal();
    if (item == nullptr)
        return false;
    item->back();
    return true;
}

void HostOverlay::updateItems(uint64_t nowMicros)
{
    // An item's update may push another (never remove one): index, not iterators.
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->isFinished())
            items_[i]->update(nowMicros);
    for (size_t i = 0; i < items_.size();) {
        if (!items_[i]->isFinished()) {
            ++i;
            continue;
        }
        // Taken out of the list before `removed` is called, so that the call may push new items
        // without disturbing this one. The item itself lives until the end of the round. The index
        // stays, as the next item has moved into its place.
        std::unique_ptr<HostOverlayItem> gone = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        gone->removed();
    }
}

void HostOverlay::clearItems()
{
    for (const auto& item : items_)
        item->finish();
    // With all items finished, the update loop passes over them and only the removal runs, so each
    // still gets its `removed` call.
    updateItems(0);
}

std::vector<std::string> HostOverlay::dumpLines() const
{
    std::vector<std::string> lines;
    for (const auto& item : items_)
        if (!item->isFinished())
            lines.push_back(item->dumpLine());
    return lines;
}

void HostOverlay::fillRect(float x, float y, float w, float h, float r, float g, float b, float a)
{
    const GLfloat corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    // Texturing must be off, or the fill would be coloured by whichever texture is bound.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b, a);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // The colour is GL state that later draws are multiplied with, so it is put back to white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void HostOverlay::drawImage(const PngImage& image, float x, float y, float w, float h, float alpha)
{
    // A picture without pixels has no texture, and nothing is drawn.
    if (const Texture* t = textureFor(image))
        drawTexture(*t, x, y, w, h, alpha, true, false);
}

void HostOverlay::drawTexture(const Texture& t, float x, float y, float w, float h, float alpha, bool blend,
                              bool nearest)
{
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glEnable(GL_TEXTURE_2D);
    // Unblended, the texels replace what is below as they are.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, blend ? GL_MODULATE : GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Filtering belongs to the texture and not to the draw, so it is set back to linear below,
    // while the texture is still bound; other users of the cached texture expect that.
    if (nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    overlayQuad(x, y, w, h, 0.0f, t.u, t.v);
    if (nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    // Blending and modulation stay on for what comes next, as every drawing
    // helper leaves them.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

HostOverlay::Rect HostOverlay::drawFitted(const PngImage& image, float x, float y, float w, float h, bool opaque)
{
    const Texture* t = textureFor(image);
    // The empty rectangle tells the caller that nothing was drawn.
    if (t == nullptr)
        return Rect{};
    const float iw = static_cast<float>(image.width);
    const float ih = static_cast<float>(image.height);
    const float fit = std::min(w / iw, h / ih);
    Rect drawn{x + (w - iw * fit) * 0.5f, y + (h - ih * fit) * 0.5f, iw * fit, ih * fit};
    // At its own size the picture goes pixel for pixel: on whole pixels, each
    // texel once (also the cheapest way for a software renderer).
    const bool exact = std::fabs(drawn.w - iw) < 0.5f && std::fabs(drawn.h - ih) < 0.5f;
    if (exact)
        drawn = Rect{std::round(drawn.x), std::round(drawn.y), iw, ih};
    drawTexture(*t, drawn.x, drawn.y, drawn.w, drawn.h, 1.0f, !opaque, exact);
    return drawn;
}

const PngImage& HostOverlay::closeButtonImage()
{
    static PngImage image;
    static bool loaded = false;
    if (!loaded) {
        // Set before loading, so a missing file is tried and logged once; after that the empty
        // picture is returned, which drawImage skips.
        loaded = true;
        if (!image.load(ofGetDataPathRoot() + "wiki_close.png"))
            HostLog::line("overlay: wiki_close.png is missing; close buttons are drawn plain");
    }
    return image;
}

ofTrueTypeFont* HostOverlay::textFont(float pixelScale)
{
    if (!fontTried_) {
        // Set before the attempt, so that a failed load is not repeated at every text. The first
        // call's scale fixes the font's size until `releaseTextures`; later calls reuse that font.
        fontTried_ = true;
        font_ = std::make_unique<ofTrueTypeFont>();
        // A character set of its own: the host's texts are addresses, short
        // words and prices (Latin-1, Cyrillic and the currency signs).
        uniMapper* characters = new uniMapper("");
        for (uint32_t code = 0xA0; code <= 0xFF; ++code)
            characters->add(code);
        for (uint32_t code = 0x400; code <= 0x45F; ++code)
            characters->add(code);
        for (uint32_t code : {0x20A8u, 0x20AAu, 0x20ACu})
            characters->add(code);
        font_->setCharset(characters);
        characters->release();
        font_->loadFont(ofGetDataPathRoot() + "fonts/DejaVuSans.ttf", 14.0f * pixelScale);
        if (!font_->isLoaded())
            HostLog::line("overlay: no font for the host's texts");
    }
    // Null means no usable font: drawText then draws nothing, textWidth gives 0 and textInk an
    // empty rectangle.
    return font_->isLoaded() ? font_.get() : nullptr;
}

void HostOverlay::drawText(const std::string& text, float x, float y, float pixelScale, float grey, float alpha)
{
    ofTrueTypeFont* font = textFont(pixelScale);
    if (font == nullptr || text.empty())
        return;
    // Grey and alpha run from 0 to 1 and are cut to whole steps: 0.5 becomes 127.
    int level = static_cast<int>(255.0f * grey);
    ofSetColor(level, level, level, static_cast<int>(255.0f * alpha));
    // The lift is 4.2 points, so at a scale of 2 the line box starts 8.4 pixels above y.
    font->drawString(text, x, y - kTextLift * pixelScale);
    ofSetColor(255, 255, 255, 255);
}

float HostOverlay::textWidth(const std::string& text, float pixelScale)
{
    ofTrueTypeFont* font = textFont(pixelScale);
    return font != nullptr ? font->stringWidth(text, false) : 0.0f;
}

ofRectangle HostOverlay::textInk(const std::string& text, float pixelScale)
{
    ofTrueTypeFont* font = textFont(pixelScale);
    if (font == nullptr || text.empty())
        return ofRectangle();
    // Where drawText's drawString puts the glyphs' pixels.
    return font->getStringInk(text, 0.0f, -kTextLift * pixelScale);
}

void HostOverlay::drawTextIn(const std::string& text, float x, float y, float w, float h, bool centreAcross,
                             float pixelScale, float grey, float alpha)
{
    const ofRectangle ink = textInk(text, pixelScale);
    // The ink's own offset is taken off, so that the visible pixels are centred and not the line
    // box. In a row 44 high, ink 10 high that starts 5 below the origin puts the text at y + 12
    // and its pixels at y + 17 to y + 27. Without centring across, x is used as given.
    const float left = centreAcross ? x + (w - ink.width) / 2.0f - ink.x : x;
    drawText(text, left, y + (h - ink.height) / 2.0f - ink.y, pixelScale, grey, alpha);
}
