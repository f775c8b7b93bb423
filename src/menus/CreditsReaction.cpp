/*
 * Builds the two element pictures and their flight anew on each appearance and reports the end
 * through the finished flag. willAppear hands the pictures to the effector chain, update advances
 * the chain and copies its end into the flag, and a touch-up sets the flag directly. The pictures
 * belong to this widget as children; the weak links only serve to find them again for removal.
 */
#include "menus/CreditsReaction.h"

#include "animation/ElementsReactionEffector.h"
#include "core/ServiceHooks.h"
#include "graphics/ElementImagesManager2.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"

#include <utility>

namespace Credits {

Reaction::Reaction(std::string first, std::string second)
    : Base("Reaction"), first_(std::move(first)), second_(std::move(second))
{
}

Reaction::~Reaction()
{
    endLiveness();
    chain_.clear();
}

void Reaction::willAppear()
{
    Base::willAppear();
    Widget* parent = getParent();
    Widget* field = parent != nullptr ? parent->findChild("field", false) : nullptr;
    const ofRectangle area = field != nullptr ? field->getFrame() : getBounds();
    ScreenServices::playSound("credits_screen_whoosh");
    // The chain goes first, since its effector was given the pictures that dropImages removes.
    chain_.clear();
    dropImages();
    ServiceHooks* services = ServiceHooks::instance();
    ElementImagesManager2* images = services != nullptr ? services->getElementImagesManager() : nullptr;
    const float w = images != nullptr ? images->getMaxBorderWidth() : 0.0f;
    const float h = images != nullptr ? images->getMaxBorderHeight() : 0.0f;
    // Half a picture above centre: for area.y 0, height 400 and h 100 this is 150 - 50 = 100.
    const float y = area.y + (area.height - h) / 2.0f - h / 2.0f;
    auto* first = new ElementImage(first_, "e1");
    first->setFrame(ofRectangle(area.x - w, y, w, h));
    auto* second = new ElementImage(second_, "e2");
    second->setFrame(ofRectangle(area.x + area.width, y, w, h));
    for (ElementImage* image : {first, second}) {
        image->setOwnedByParent(true);
        addChild(image, 100, true);
        image->willAppear();
    }
    firstImage_.reset(first);
    secondImage_.reset(second);
    chain_.add(new ElementsReactionEffector(JTime(), JTime::fromSeconds(kFlight), first, second, area), true);
    if (parent != nullptr) {
        for (const char* name : {"title", "name", "flash"}) {
            if (Widget* sibling = parent->findChild(name, false))
                sibling->setVisible(false);
        }
    }
    setFinished(false);
}

void Reaction::update(JTime elapsed)
{
    Base::update(elapsed);
    chain_.update(elapsed);
    if (chain_.isFinished())
        setFinished(true);
}

void Reaction::touchUp(const ofPoint& /*point*/)
{
    setFinished(true);
}

void Reaction::didDisappear()
{
    Base::didDisappear();
    dropImages();
}

void Reaction::dropImages()
{
    for (WeakRef<Widget>* link : {&firstImage_, &secondImage_}) {
        // A picture that is already gone leaves its link null and is skipped.
        if (Widget* image = link->get())
            removeChild(image);
        link->reset();
    }
}

} // namespace Credits
