/*
 * Builds, animates and tears down the page that shows one group's elements. Setting the group or
 * showing the page refills the element list from the current game, and each update compares that
 * list with the content last recorded as displayed, marking the layout dirty when they differ.
 * Opening, closing and spotlight each build a chain of stages and run it in one shared effect
 * group, which is emptied before a new chain starts. Placed items and the group button are deleted
 * here through raw pointers, so the effects that name them must go first. The sketch widget is
 * looked up by name, and only its cached image is taken and released.
 */
#include "screens/BaseGroupLandscapeWidgetElements.h"

#include "animation/ActionScale.h"
#include "animation/ActionSendEvent.h"
#include "animation/EffectorChain.h"
#include "animation/EffectorWidgetAlpha.h"
#include "core/EventDispatcher.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/BaseElementImage.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/ElementDisplayOrder.h"
#include "screens/GroupImage.h"
#include "screens/LandscapeEffects.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"

#include <algorithm>

namespace {

// Gives null when there is no services instance, so callers test the result before they take or
// release an image.
ImageManager* pageImageCache()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}

JTime pageSeconds(double seconds)
{
    return JTime::fromSeconds(seconds);
}

Effector* pageFade(Widget* target, float from, float to, double seconds)
{
    return new EffectorWidgetAlpha(target, 0.0, seconds, from, to);
}

Effector* pageScale(Widget* target, float from, float to, double seconds)
{
    auto* effector = new ActionScale();
    effector->setTarget(target);
    effector->setFrom(from);
    effector->setTo(to);
    effector->setDuration(pageSeconds(seconds));
    return effector;
}

// The delay sets when the event goes out within its stage: opening passes its own duration, so
// with 0.2 the event follows 0.2 s into the growth, while closing passes 0.0 and sends it as the
// shrinking starts.
Effector* pageBanner(Widget* sketch, const char* event, double delaySeconds)
{
    auto* effector = new ActionSendEvent();
    effector->setTarget(sketch);
    effector->setEvent(event);
    effector->setDelay(pageSeconds(delaySeconds));
    return effector;
}

} // namespace

BaseGroupLandscapeWidgetElements::BaseGroupLandscapeWidgetElements() = default;

// Effects are dropped before the widgets they point to. The sketch can still be found by name here
// because the Widget base, with its children, is destroyed only after this body.
BaseGroupLandscapeWidgetElements::~BaseGroupLandscapeWidgetElements()
{
    animations_.clear();
    clearPage();
    releaseSketch();
}

// Setting the same name again is not a no-op: the list is fetched and the page arranged anew. An
// empty name only empties the list, and update then notices the difference from the displayed
// content.
void BaseGroupLandscapeWidgetElements::setGroup(const std::string& group)
{
    groupName_ = group;
    rebuildElementList();
}

void BaseGroupLandscapeWidgetElements::rebuildElementList()
{
    // Cleared before the early returns, so an empty group name or a missing game leaves an empty
    // list and not the previous group's elements.
    elements_.clear();
    if (groupName_.empty())
        return;
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return;
    game->elementsOfGroup(groupName_, false, elements_);
    // The stable sort keeps elements that compare equal in the order the game gave them, so a
    // rebuild from the same input yields the same list and contentChanged does not report a
    // difference.
    std::stable_sort(elements_.begin(), elements_.end(), compareElementsForDisplay);
    arrangeChildren();
}

void BaseGroupLandscapeWidgetElements::willAppear()
{
    rebuildElementList();
    // Needed besides the comparison in update: didDisappear deletes the button and items but keeps
    // shownGroupName_, so for a group without elements both name and list would still match and
    // the emptied page would go unnoticed.
    setLayoutDirty();
    Widget::willAppear();
}

void BaseGroupLandscapeWidgetElements::didDisappear()
{
    animations_.clear();
    if (JImage* sketch = findSketch())
        sendNamedEvent("GROUP_HIDE_AD", EventValue(sketch), EventValue(sketch));
    clearPage();
    // Both lists are emptied together so that they still compare equal. groupName_ stays, which
    // lets the next willAppear refill the page without another setGroup.
    elements_.clear();
    shownElements_.clear();
    Widget::didDisappear();
}

// Lists are compared by element pointer and order. A change inside an element that keeps its
// pointer and place is therefore not seen here.
bool BaseGroupLandscapeWidgetElements::contentChanged() const
{
    return shownGroupName_ != groupName_ || shownElements_ != elements_;
}

void BaseGroupLandscapeWidgetElements::update(JTime elapsed)
{
    animations_.update(elapsed);
    if (contentChanged())
        setLayoutDirty();
    Widget::update(elapsed);
}

void BaseGroupLandscapeWidgetElements::describe(std::string& out) const
{
    out += " group=" + (groupName_.empty() ? std::string("-") : groupName_);
    out += isAnimating() ? " animating=1" : " animating=0";
}

// Must be given the current group and list once the page has been arranged; until both match,
// every update marks the layout dirty again.
void BaseGroupLandscapeWidgetElements::setDisplayedContent(const std::string& group, const ElementList& elements)
{
    shownGroupName_ = group;
    shownElements_ = elements;
}

// The page takes over the button, which clearPage later deletes. A button already held is merely
// replaced and not deleted, so clearPage has to come before a new one is set.
void BaseGroupLandscapeWidgetElements::setGroupButton(GroupImage* button)
{
    groupButton_ = button;
}

void BaseGroupLandscapeWidgetElements::onButtonClicked(JButton* button)
{
    // The null test matters because groupButton_ may be null too and would then equal a null
    // argument. Clicks during a running animation are dropped, so a second click cannot ask for
    // another close halfway through.
    if (button == nullptr || button != groupButton_ || !animations_.isEmpty())
        return;
    if (BaseGroupLandscapeGameWidget* owner = owner_.get())
        owner->closeGroupPane(this, groupName_, false);
}

ofRectangle BaseGroupLandscapeWidgetElements::getGroupPlaceholderRect()
{
    Widget* placeholder = findChild("group_placeholder", true);
    if (placeholder == nullptr)
        return ofRectangle(0.0f, 0.0f, 0.0f, 0.0f);
    ofRectangle bounds = placeholder->getBounds();
    ofPoint origin = convertPointFrom(placeholder, ofPoint(bounds.x, bounds.y));
    return ofRectangle(origin.x, origin.y, bounds.width, bounds.height);
}

void BaseGroupLandscapeWidgetElements::clearPage()
{
    // The placed items' effects may still name them: the page's own group goes first.
    animations_.clear();
    if (groupButton_ != nullptr) {
        delete groupButton_;
        groupButton_ = nullptr;
    }
    // The list is swapped out first, so placedItems_ is already empty while the items are being
    // deleted and never exposes a dangling pointer.
    std::vector<Widget*> items;
    items.swap(placedItems_);
    for (Widget* item : items)
        delete item;
}

JImage* BaseGroupLandscapeWidgetElements::findSketch()
{
    return findChildAs<JImage>("group_sketch", true);
}

// A non-empty sketchPath_ marks a sketch that was requested, so repeated calls release it once.
// The widget lets go of the image before the cache does.
void BaseGroupLandscapeWidgetElements::releaseSketch()
{
    if (sketchPath_.empty())
        return;
    if (JImage* sketch = findSketch())
        sketch->setImage(nullptr);
    if (ImageManager* images = pageImageCache())
        images->releaseImage(sketchPath_);
    sketchPath_.clear();
}

void BaseGroupLandscapeWidgetElements::loadSketch()
{
    releaseSketch();
    JImage* sketch = findSketch();
    if (sketch == nullptr || groupName_.empty())
        return;
    // Closing shrinks the sketch's frame towards its centre, and animateOpen takes the current
    // frame as its end size. Without this reset a reopened sketch would grow to the shrunken size.
    sketch->setFrame(sketch->getXmlFrame());
    sketchPath_ = "groups/sketch/" + groupName_ + ".png";
    ImageManager* images = pageImageCache();
    sketch->setImage(images != nullptr ? images->getImage(sketchPath_) : nullptr);
}

BaseElementImage* BaseGroupLandscapeWidgetElements::findElementPicture(const std::string& element)
{
    for (Widget* item : placedItems_) {
        auto* picture = dynamic_cast<BaseElementImage*>(item);
        if (picture != nullptr && picture->getElementName() == element)
            return picture;
    }
    return nullptr;
}

// The update by zero time applies the opening stage immediately; otherwise the page could be drawn
// once in its old state before the chain begins.
void BaseGroupLandscapeWidgetElements::startChain(Effector* chain)
{
    animations_.add(chain, true);
    animations_.update(JTime::zero);
}

// Runs three stages: the page appears with its button hidden, everything grows and fades in
// together, then the button returns. The end frames are read while the chain is built, so the
// items must already stand in their final places.
void BaseGroupLandscapeWidgetElements::animateOpen(const std::string&, double seconds)
{
    animations_.clear();
    auto* chain = new EffectorChain();
    auto* first = new EffectorGroup();
    first->add(landscape_effects::visibility(this, true), true);
    if (groupButton_ != nullptr)
        first->add(landscape_effects::visibility(groupButton_, false), true);
    chain->add(first, true);
    auto* grow = new EffectorGroup();
    for (Widget* item : placedItems_) {
        grow->add(landscape_effects::rectangle(item, landscape_effects::centrePoint(item->getFrame()), item->getFrame(), seconds), true);
        grow->add(pageFade(item, 0.0f, 1.0f, seconds), true);
    }
    if (JImage* sketch = findSketch()) {
        grow->add(landscape_effects::rectangle(sketch, landscape_effects::centrePoint(sketch->getFrame()), sketch->getFrame(), seconds), true);
        grow->add(pageFade(sketch, 0.0f, 1.0f, seconds), true);
        grow->add(pageBanner(sketch, "SHOW_FRAMED_BANNER", seconds), true);
    }
    if (Widget* frame = findChild("group_frame", false)) {
        // The end scale comes from the layout's XML and not from the widget, because an earlier
        // close leaves the current scale at 0.
        grow->add(pageScale(frame, 0.0f, frame->getXmlScale().x, seconds), true);
        grow->add(pageFade(frame, 0.0f, 1.0f, seconds), true);
    }
    chain->add(grow, true);
    if (groupButton_ != nullptr)
        chain->add(landscape_effects::visibility(groupButton_, true), true);
    startChain(chain);
    ScreenServices::playSound("group_open");
}

// Mirrors animateOpen: the button goes first, the content shrinks and fades, and the page is
// hidden last.
void BaseGroupLandscapeWidgetElements::animateClose(const std::string&, double seconds)
{
    animations_.clear();
    auto* chain = new EffectorChain();
    if (groupButton_ != nullptr)
        chain->add(landscape_effects::visibility(groupButton_, false), true);
    auto* shrink = new EffectorGroup();
    for (Widget* item : placedItems_) {
        shrink->add(landscape_effects::rectangle(item, item->getFrame(), landscape_effects::centrePoint(item->getFrame()), seconds), true);
        shrink->add(pageFade(item, 1.0f, 0.0f, seconds), true);
    }
    if (Widget* frame = findChild("group_frame", false)) {
        shrink->add(pageScale(frame, frame->getXmlScale().x, 0.0f, seconds), true);
        shrink->add(pageFade(frame, 1.0f, 0.0f, seconds), true);
    }
    if (JImage* sketch = findSketch()) {
        shrink->add(landscape_effects::rectangle(sketch, sketch->getFrame(), landscape_effects::centrePoint(sketch->getFrame()), seconds), true);
        shrink->add(pageFade(sketch, 1.0f, 0.0f, seconds), true);
        shrink->add(pageBanner(sketch, "HIDE_FRAMED_BANNER", 0.0), true);
    }
    chain->add(shrink, true);
    auto* last = new EffectorGroup();
    last->add(landscape_effects::visibility(this, false), true);
    // The button's own visibility is restored in the same stage that hides the page, so it does
    // not show now but is ready for the next showing.
    if (groupButton_ != nullptr)
        last->add(landscape_effects::visibility(groupButton_, true), true);
    chain->add(last, true);
    startChain(chain);
    ScreenServices::playSound("group_close");
}

// Changes visibility and alpha only, leaving frames and scales alone. With seconds 0.7 and a delay
// of 0.2, the page appears at 0.2 s, is fully faded in at 0.9 s, and all but the named element is
// gone at 1.6 s.
void BaseGroupLandscapeWidgetElements::spotlightElement(const std::string& element, double seconds,
                                                        double delaySeconds)
{
    animations_.clear();
    JImage* sketch = findSketch();
    Widget* frame = findChild("group_frame", false);
    auto* chain = new EffectorChain();
    auto* first = new EffectorGroup();
    first->add(landscape_effects::visibility(this, true, delaySeconds), true);
    if (groupButton_ != nullptr)
        first->add(landscape_effects::visibility(groupButton_, true, delaySeconds), true);
    chain->add(first, true);
    auto* in = new EffectorGroup();
    for (Widget* item : placedItems_)
        in->add(pageFade(item, 0.0f, 1.0f, seconds), true);
    if (sketch != nullptr) {
        in->add(pageFade(sketch, 0.0f, 1.0f, seconds), true);
        in->add(pageBanner(sketch, "SHOW_FRAMED_BANNER", seconds), true);
    }
    if (frame != nullptr)
        in->add(pageFade(frame, 0.0f, 1.0f, seconds), true);
    chain->add(in, true);
    auto* out = new EffectorGroup();
    for (Widget* item : placedItems_) {
        auto* picture = dynamic_cast<BaseElementImage*>(item);
        // The named element's visible picture gets no fade-out and so stays at full alpha. If no
        // picture matches, all the items fade.
        if (picture != nullptr && picture->isVisible() && picture->getElementName() == element)
            continue;
        out->add(pageFade(item, 1.0f, 0.0f, seconds), true);
    }
    if (sketch != nullptr) {
        out->add(pageFade(sketch, 1.0f, 0.0f, seconds), true);
        out->add(pageBanner(sketch, "SHOW_FRAMED_BANNER", seconds), true);
    }
    if (frame != nullptr)
        out->add(pageFade(frame, 1.0f, 0.0f, seconds), true);
    chain->add(out, true);
    if (groupButton_ != nullptr)
        chain->add(landscape_effects::visibility(groupButton_, false), true);
    startChain(chain);
}
