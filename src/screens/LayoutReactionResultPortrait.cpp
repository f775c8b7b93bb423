/*
 * Lays out the results of a reaction as columns, each with a sliding group icon, an element
 * picture and, for a new result, a turning ray. showResults() builds the widgets and records them
 * in pictures_, which update() animates and goBack() reads for the icon frames. The rays share one
 * cached image, held under rayName_. didDisappear() takes things down in a fixed order: image,
 * message, effects, widgets, then the event that reports the return.
 */
#include "screens/LayoutReactionResultPortrait.h"

#include "animation/EffectorWidgetRectangle.h"
#include "core/EventDispatcher.h"
#include "core/StringUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "math/ofMath.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

#include <cmath>

namespace {

const char* const kDefaultRay = "interface/new_element.png";

// Doubles each inner quote and wraps the whole, so a"b becomes "a""b"; a text with none of the
// four characters is returned as it is.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

LayoutReactionResultPortrait::~LayoutReactionResultPortrait()
{
    // The rays go before the image they show is released. didDisappear() leaves rayImage_ null, so
    // the reference is not given back twice.
    clearPictures();
    if (rayImage_ != nullptr) {
        ScreenServices* services = ScreenServices::instance();
        if (ImageManager* images = services != nullptr ? services->getImageManager() : nullptr)
            images->releaseImage(rayName_);
        rayImage_ = nullptr;
    }
}

Widget* LayoutReactionResultPortrait::getField()
{
    Widget* field = findChild("field", true);
    return field != nullptr ? field : this;
}

void LayoutReactionResultPortrait::showResults(Game* game, Widget* groups, Widget* elements)
{
    clearPictures();
    showStatusBarPane(*this, game);
    ScreenServices* services = ScreenServices::instance();
    ImageManager* images = services != nullptr ? services->getImageManager() : nullptr;
    // The old image is released under its old name, so this must run before rayName_ is read anew.
    if (rayImage_ != nullptr && images != nullptr)
        images->releaseImage(rayName_);
    rayImage_ = nullptr;
    rayName_ = getString("rayName", kDefaultRay);
    if (images != nullptr && !rayName_.empty())
        rayImage_ = images->getImage(rayName_);
    clock_ = 0.0;

    const std::vector<Entry>& entries = getEntries();
    const size_t n = entries.size();
    GroupImagesManager* groupImages = services != nullptr ? services->getGroupImagesManager() : nullptr;
    ElementImagesManager2* elementImages = services != nullptr ? services->getElementImagesManager() : nullptr;
    float gw = kIconScale * (groupImages != nullptr ? groupImages->getMaxImageWidth() : 0.0f);
    float gh = kIconScale * (groupImages != nullptr ? groupImages->getMaxImageHeight() : 0.0f);
    float bw = elementImages != nullptr ? elementImages->getMaxBorderWidth() : 0.0f;
    float bh = elementImages != nullptr ? elementImages->getMaxBorderHeight() : 0.0f;
    // Rounded up, so with 3 results half is 2: icons 0 and 1 come from the left and icon 2 from
    // the right.
    size_t half = (n + 1) / 2;
    ofRectangle g = groups->getFrame();
    ofRectangle e = elements->getFrame();
    float middle = g.x + g.width / 2.0f;
    Widget* host = getField();
    for (size_t k = 0; k < n; ++k) {
        const float kf = static_cast<float>(k);
        const float nf = static_cast<float>(n);
        // Every entry gets a ray widget, but only a new result gets an image on it; update() tells
        // the two apart by that image.
        auto* ray = new JImage();
        host->addChild(ray, 100, true);
        ElementImage* picture = createElementPicture(entries[k].element);
        // Centres the picture on its column, which is gw wide. With e.width 400, two results, gw
        // 80 and bw 100, the row starts at 120, column 0 has its centre at 160 and the picture's x
        // is 110.
        picture->setFrame(
            ofRectangle((e.width - nf * gw) / 2.0f + kf * gw + gw / 2.0f - bw / 2.0f, e.y + e.height / 2.0f - bh / 2.0f,
                        bw, bh));
        host->addChild(picture, 100, true);
        ofRectangle target((g.width - nf * gw) / 2.0f + kf * gw, g.y + g.height / 2.0f - gh / 2.0f, gw, gh);
        ofRectangle start = target;
        // Only x differs from the target, so the icons slide level. With middle 200 and gw 80, the
        // left icon bound for 120 starts at -160 and the right one bound for 200 starts at 400.
        start.x += k < half ? -(gw + middle) : middle;
        auto* icon = new GroupImage(entries[k].element->getGroup(), std::string());
        icon->willAppear();
        icon->setFrame(start);
        host->addChild(icon, 100, true);
        if (entries[k].isNew && rayImage_ != nullptr) {
            ray->setImage(rayImage_);
            ofRectangle frame = picture->getFrame();
            float w = rayImage_->getWidth();
            float h = rayImage_->getHeight();
            ray->setFrame(ofRectangle(frame.x + frame.width / 2.0f - w / 2.0f, frame.y + frame.height / 2.0f - h / 2.0f,
                                      w, h));
            ray->setPivot(ofPoint(w / 2.0f, h / 2.0f));
            ray->setScale(1.0f);
            ray->setAlpha(1.0f);
            ray->setRotation(Angle::fromDegrees(ofRandom(0.0f, 360.0f)));
        }
        pictures_.push_back({picture, icon, ray});
        auto* slide = new EffectorWidgetRectangle();
        slide->setTarget(icon);
        slide->setFrom(start);
        slide->setTo(target);
        slide->setDuration(JTime::fromSeconds(kIconSlideSeconds));
        effects().add(slide, true);
    }
    addParticles();
}

void LayoutReactionResultPortrait::addParticles()
{
    const std::string file = getString("particleSystemName");
    int i = 0;
    // Results are matched to pictures by element name. The number i runs on across all matches, so
    // no two calls get the same one.
    for (const auto& [name, isNew] : getResultFlags()) {
        if (!isNew)
            continue;
        for (const Picture& entry : pictures_) {
            if (entry.picture != nullptr && entry.picture->getElementName() == name)
                addPictureParticles(*entry.picture, std::to_string(i++), file);
        }
    }
}

void LayoutReactionResultPortrait::update(JTime elapsed)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    Layout::update(elapsed);
    effects().update(elapsed);
    for (Picture& entry : pictures_) {
        if (entry.ray == nullptr || entry.ray->getImage() == nullptr)
            continue;
        // Turns by a fixed 0.72 degrees per call, a full circle in 500 calls, while the growth
        // below follows clock_ in seconds.
        double degrees = std::fmod(entry.ray->getRotation().getDegrees() + 0.72, 360.0);
        entry.ray->setRotation(Angle::fromDegrees(degrees));
        // Grows from 1 to 1.5 within a second: at clock_ 0.4 the scale is 1.2. Once it reaches 1.5
        // it stays there.
        float scale = entry.ray->getScaleX() < 1.5f ? 1.0f + 0.5f * static_cast<float>(clock_) : 1.5f;
        entry.ray->setScale(std::min(scale, 1.5f));
    }
    clock_ += elapsed.seconds();
}

void LayoutReactionResultPortrait::render()
{
    Layout::render();
    drawEffects();
}

std::string LayoutReactionResultPortrait::groupRectsText() const
{
    std::string text;
    for (const Picture& entry : pictures_) {
        if (entry.icon == nullptr)
            continue;
        if (!text.empty())
            text += "\n";
        text += groupRectRow(entry.icon->getGroupName(), entry.icon->getFrame());
    }
    return text;
}

std::string LayoutReactionResultPortrait::groupRectRow(const std::string& group, const ofRectangle& frame)
{
    return csvField(group) + "," + rectToString(frame);
}

bool LayoutReactionResultPortrait::goBack(const std::vector<std::string>& params)
{
    for (Picture& entry : pictures_) {
        if (entry.ray != nullptr)
            entry.ray->setVisible(false);
    }
    // The rows are read from the live icon frames, so this has to happen before didDisappear()
    // deletes the icons.
    ScreenServices::addMessage("GROUPS_INITIAL", groupRectsText());
    return LayoutReactionResult::goBack(params);
}

void LayoutReactionResultPortrait::clearPictures()
{
    for (Picture& entry : pictures_) {
        for (Widget* widget : {static_cast<Widget*>(entry.picture), static_cast<Widget*>(entry.icon),
                               static_cast<Widget*>(entry.ray)}) {
            if (widget == nullptr)
                continue;
            widget->detachFromParent();
            delete widget;
        }
    }
    pictures_.clear();
}

void LayoutReactionResultPortrait::didDisappear()
{
    if (rayImage_ != nullptr) {
        // The ray widgets live on until clearPictures() below, so they let go of the image before
        // it is released.
        for (Picture& entry : pictures_) {
            if (entry.ray != nullptr)
                entry.ray->setImage(nullptr);
        }
        ScreenServices* services = ScreenServices::instance();
        if (ImageManager* images = services != nullptr ? services->getImageManager() : nullptr)
            images->releaseImage(rayName_);
        rayImage_ = nullptr;
    }
    Layout::didDisappear();
    // Names the group of the first result. It reads the first icon, so it comes before
    // clearPictures(); without results no message goes out.
    if (!pictures_.empty() && pictures_.front().icon != nullptr)
        ScreenServices::addMessage("END_REACTION", pictures_.front().icon->getGroupName());
    // The slides target the icons, so they are dropped before the icons are deleted.
    effects().clear();
    clearPictures();
    sendNamedEvent("event_return_to_game_from_reaction", EventValue(static_cast<Layout*>(this)));
}
