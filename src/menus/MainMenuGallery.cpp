/*
 * Draws a field of drifting, twinkling stars behind a gallery row. The star count comes from the
 * layout file, willAppear scatters the stars at random, update advances their two angles, and draw
 * places them by the row's scroll position before the gallery draws itself. The pictures are taken
 * from the shared image cache and given back by releaseStarImages, so each one taken has to be
 * released once.
 */
#include "menus/MainMenuGallery.h"

#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "ui/WidgetServices.h"

#include <fmt/format.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace main_menu_gallery_detail {

constexpr float kTwoPi = 6.28318530717959f;
// Stars drawn this far beyond either side are still drawn.
constexpr float kStarMargin = 32.0f;

} // namespace main_menu_gallery_detail

const std::array<std::string, 6> MainMenuGallery::kStarPictures = {
    "play_menu/star_01.png", "play_menu/star_02.png", "play_menu/star_03.png",
    "play_menu/star_04.png", "play_menu/star_05.png", "play_menu/star_06.png"};

MainMenuGallery::MainMenuGallery() = default;

MainMenuGallery::MainMenuGallery(const std::string& name) : GalleryWidget(name) {}

MainMenuGallery::~MainMenuGallery()
{
    endLiveness();
    // Gives back pictures still held if the gallery is destroyed without unloadResources.
    releaseStarImages();
}

void MainMenuGallery::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    GalleryWidget::loadFromXml(xmlPath, element);
    // Without the attribute there are no stars.
    if (element != nullptr)
        starCount_ = xmlAttrInt(element, "stars", 0);
}

void MainMenuGallery::collectItems()
{
    collectInto(true);
}

void MainMenuGallery::releaseStarImages()
{
    ImageManager* cache = WidgetServices::imageCache();
    for (size_t i = 0; i < starImages_.size(); ++i) {
        // An empty slot holds nothing from the cache, so it is not released; clearing the slot
        // below makes a second call harmless.
        if (starImages_[i] != nullptr && cache != nullptr)
            cache->releaseImage(kStarPictures[i]);
        starImages_[i] = nullptr;
    }
}

void MainMenuGallery::loadResources(bool async)
{
    GalleryWidget::loadResources(async);
    // Loading twice would otherwise take each picture again without giving back the first.
    releaseStarImages();
    ImageManager* cache = WidgetServices::imageCache();
    if (cache == nullptr)
        return;
    for (size_t i = 0; i < kStarPictures.size(); ++i) {
        // An asynchronous load only warms the cache and leaves the slots null; draw skips the
        // stars until a later synchronous load fills them.
        if (async)
            cache->preloadImage(kStarPictures[i], false, false, 0);
        else
            starImages_[i] = cache->getImage(kStarPictures[i]);
    }
}

void MainMenuGallery::unloadResources()
{
    releaseStarImages();
    GalleryWidget::unloadResources();
}

void MainMenuGallery::willAppear()
{
    GalleryWidget::willAppear();
    stars_.clear();
    if (starCount_ < 1)
        return;
    // The field spans the row and a screen width around it; a field without
    // width or height has no star.
    const int across = static_cast<int>(std::trunc(2.0f * getBounds().width + getExtent()));
    const int down = static_cast<int>(std::trunc(getBounds().height));
    // Also keeps the remainders below from dividing by zero.
    if (across < 1 || down < 1)
        return;
    stars_.reserve(static_cast<size_t>(starCount_));
    for (int i = 0; i < starCount_; ++i) {
        Star star;
        star.x = static_cast<float>(std::rand() % across);
        star.y = static_cast<float>(std::rand() % down);
        // Depth runs from 0, nearest, to 8, farthest; draw divides the scroll by depth + 1.
        star.depth = static_cast<float>(std::rand() % 9);
        // Sizes 10 to 19 become scales of 1.0 to 1.9 in draw.
        star.size = std::rand() % 10 + 10;
        // Must stay below the number of star pictures, as draw uses it as an index.
        star.image = std::rand() % 6;
        star.red = static_cast<float>(std::rand() % 64 + 192);
        star.green = static_cast<float>(std::rand() % 64 + 192);
        star.blue = static_cast<float>(std::rand() % 64 + 192);
        star.alpha = static_cast<float>(std::rand() % 192 + 64);
        star.orbit = static_cast<float>(std::rand() % 1001) / 1000.0f * main_menu_gallery_detail::kTwoPi;
        // Gives 0 to 25, the farthest a star strays from its own place.
        star.radius = static_cast<float>(std::rand() % 1001) / 40.0f;
        star.pulse = static_cast<float>(std::rand() % 1001) / 1000.0f * main_menu_gallery_detail::kTwoPi;
        stars_.push_back(star);
    }
}

void MainMenuGallery::didDisappear()
{
    GalleryWidget::didDisappear();
}

void MainMenuGallery::update(JTime elapsed)
{
    GalleryWidget::update(elapsed);
    // Both angles grow by one radian in two seconds, so a full turn takes about 12.6 s.
    const float step = static_cast<float>(elapsed.milliseconds()) / 2000.0f;
    for (Star& star : stars_) {
        star.pulse += step;
        star.orbit += step;
    }
}

// The field lies in the gallery's own coordinates: it spans the row from a
// star margin left of the gallery to one beyond its right edge, and its
// height, wherever the gallery stands on the screen.
void MainMenuGallery::draw()
{
    // Stars may lie up to a margin outside the gallery, where clipping would cut them off.
    ScreenScaler::instance().disableClip();
    const float width = getBounds().width;
    const float row = getOffset() + getDragDelta();
    for (const Star& star : stars_) {
        ScalingImage* image = starImages_[static_cast<size_t>(star.image)];
        if (image == nullptr)
            continue;
        const float c = std::cos(star.pulse);
        // The row's scroll is divided by depth + 1, which gives parallax: a scroll of -300 moves a
        // star of depth 0 by -300 and one of depth 2 by -100. The cosine terms add the star's own
        // drift within its radius.
        const float sx = star.radius * c * std::cos(star.orbit) + star.x - width / 2.0f + row / (star.depth + 1.0f);
        const float sy = star.radius * c * std::sin(star.orbit) + star.y;
        // Only the horizontal position is tested, since the row scrolls sideways.
        if (sx < -main_menu_gallery_detail::kStarMargin || sx > width + main_menu_gallery_detail::kStarMargin)
            continue;
        ofSetColor(static_cast<int>(star.red), static_cast<int>(star.green), static_cast<int>(star.blue),
                   static_cast<int>(star.alpha * std::cos(8.0f * star.pulse)));
        // The picture's own size is size 10.
        const float scale = static_cast<float>(star.size) / 10.0f;
        image->draw(sx, sy, image->getWidth() * scale, image->getHeight() * scale);
    }
    // Back to opaque white, so the last star's colour does not tint the gallery drawn next.
    ofSetColor(255, 255, 255, 255);
    GalleryWidget::draw();
}

void MainMenuGallery::describe(std::string& out) const
{
    GalleryWidget::describe(out);
    out += fmt::format(" stars={}", stars_.size());
}
