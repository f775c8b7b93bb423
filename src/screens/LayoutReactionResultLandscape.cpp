/*
 * Lays the results out as a row of group icons and a row of element pictures built on the same
 * cell width, and runs the entrance effects and sounds. The base class calls showResults during
 * willAppear, which rebuilds both rows; update then advances the effects and the clock that
 * releases the sounds. The screen owns the pictures through createdWidgets_ and frees them on
 * disappearing, at a new showing and in the destructor.
 */
#include "screens/LayoutReactionResultLandscape.h"

#include "animation/Easing.h"
#include "animation/EffectorImageRotateSpeed.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMoveTop.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "graphics/ElementImagesManager2.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "screens/ElementImage.h"
#include "screens/GroupImage.h"
#include "screens/ScreenServices.h"

namespace {

constexpr double kDropDelay = 0.3;
constexpr double kDropSeconds = 0.3;

} // namespace

LayoutReactionResultLandscape::~LayoutReactionResultLandscape()
{
    clearCreated();
}

void LayoutReactionResultLandscape::clearCreated()
{
    // Detached first, so that no parent keeps a pointer to a deleted widget.
    for (Widget* widget : createdWidgets_) {
        widget->detachFromParent();
        delete widget;
    }
    createdWidgets_.clear();
}

void LayoutReactionResultLandscape::setupButtons(Json& document)
{
    LayoutReactionResult::setupButtons(document);
    // Facebook's button also needs the reaction's sources here.
    Widget* facebook = findChild("facebook_button", true);
    // This step only hides, so a button the base class has already hidden stays hidden.
    if (facebook != nullptr && document.get("sources").isNull())
        facebook->setVisible(false);
}

void LayoutReactionResultLandscape::showResults(Game* game, Widget* groups, Widget* elements)
{
    effects().clear();
    clearCreated();
    showStatusBarPane(*this, game);
    if (Widget* rainbow = findChild("rainbow", true))
        effects().add(new EffectorWidgetAlpha(rainbow, 0.0, 1.5, 0.0f, 0.9f), true);
    if (Widget* light = findChild("light", true)) {
        effects().add(new EffectorWidgetAlpha(light, 0.0, 1.0, 0.0f, 1.0f), true);
        effects().add(new EffectorImageRotateSpeed(light, 5.0f), true);
    }
    ScreenServices* services = ScreenServices::instance();
    GroupImagesManager* groupImages = services != nullptr ? services->getGroupImagesManager() : nullptr;
    ElementImagesManager2* elementImages = services != nullptr ? services->getElementImagesManager() : nullptr;
    ofRectangle g = groups->getFrame();
    ofRectangle e = elements->getFrame();
    // The width that fits the row's height at the proportions of the manager's maximum sizes:
    // height 60 with maxima of 200 by 100 gives 120. A missing manager or a zero maximum height
    // gives 0 instead of a division by zero.
    float gW = groupImages != nullptr && groupImages->getMaxImageHeight() > 0.0f
                   ? g.height * groupImages->getMaxImageWidth() / groupImages->getMaxImageHeight()
                   : 0.0f;
    float eW = elementImages != nullptr && elementImages->getMaxBorderHeight() > 0.0f
                   ? e.height * elementImages->getMaxBorderWidth() / elementImages->getMaxBorderHeight()
                   : 0.0f;
    // Both rows use the wider cell, so icon k and picture k share a centre when the containers are
    // equally wide. With width 500, two entries, gW 80 and eW 100, the icons start at 160 and 260,
    // the pictures at 150 and 250.
    float c = std::max(gW, eW);
    const std::vector<Entry>& entries = getEntries();
    const float n = static_cast<float>(entries.size());
    const std::string particles = getString("particleSystemName");
    int newPlaced = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const float kf = static_cast<float>(k);
        auto* icon = new GroupImage(entries[k].element->getGroup(), std::string());
        icon->willAppear();
        icon->setFrame(ofRectangle((g.width - n * c) / 2.0f + (c - gW) / 2.0f + kf * c, 0.0f, gW, g.height));
        groups->addChild(icon, 0, true);
        ElementImage* picture = createElementPicture(entries[k].element);
        picture->setFrame(ofRectangle((e.width - n * c) / 2.0f + (c - eW) / 2.0f + kf * c, 0.0f, eW, e.height));
        elements->addChild(picture, 0, true);
        // The number counts new entries only: new, old, new give "0" and "1".
        if (entries[k].isNew)
            addPictureParticles(*picture, std::to_string(newPlaced++), particles);
        createdWidgets_.push_back(icon);
        createdWidgets_.push_back(picture);
        auto* drop = new EffectorWidgetMoveTop();
        drop->setTarget(icon);
        drop->setDelay(JTime::fromSeconds(kDropDelay));
        drop->setDuration(JTime::fromSeconds(kDropSeconds));
        drop->setModifier(getEasingFunction("sindiminish"));
        effects().add(drop, true);
    }
    // One "synthesis_complete" per result, after the drop delay.
    soundsDue_ = static_cast<int>(entries.size());
    soundClock_ = 0.0;
}

void LayoutReactionResultLandscape::update(JTime elapsed)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    Layout::update(elapsed);
    effects().update(elapsed);
    soundClock_ += elapsed.seconds();
    // The clock stands still inside the loop, so all sounds due start in the same update, the
    // first to reach 0.3 seconds.
    while (soundsDue_ > 0 && soundClock_ >= kDropDelay) {
        --soundsDue_;
        ScreenServices::playSound("synthesis_complete");
    }
}

void LayoutReactionResultLandscape::draw()
{
    // The layout is drawn first, so the effects lie on top of it.
    Layout::draw();
    drawEffects();
}

void LayoutReactionResultLandscape::willDisappear()
{
    Layout::willDisappear();
    ScreenServices::playSound("element_click");
}

void LayoutReactionResultLandscape::didDisappear()
{
    clearCreated();
    effects().clear();
    // Drops sounds still waiting when the screen is left before the delay has passed.
    soundsDue_ = 0;
    Layout::didDisappear();
    // Sent last, when the pictures and effects are gone and the base class has finished.
    sendNamedEvent("event_return_to_game_from_reaction", EventValue(static_cast<Layout*>(this)));
}
