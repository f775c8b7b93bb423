/*
 * Scrolls a row of widgets held in an inner content widget, whose position is the scroll offset: 0
 * at the start and negative further on. fitToChildren stacks the rows, the touch and wheel
 * handlers move the content or give it a speed, and motionStep lets it coast and springs it back
 * at the ends. update runs layout, motion and slider in that order; draw then shows the rows,
 * shrinking those at the edges unless clipping is on, with slider and arrow on top. Tree and
 * life-cycle calls are passed on to the content.
 */
#include "ui/ScrollView.h"

#include "core/Event.h"
#include "core/Geometry.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/WidgetServices.h"
#include "ui/WidgetDump.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <tinyxml.h>

namespace {

const char* const kEventContentChanged = "event_scrollview_content_changed";
const char* const kScrollRequestList = "q_scroll_to_element";
// The share of an overshoot that remains after one update, whatever its elapsed time.
const float kEdgeFactor = 0.5f;
const float kEdgeDamping = 0.7f;
const float kMinimumSpeed = 1.0f;
const ofPoint kFarPoint(-1.0f, -100000.0f, 0.0f);
// A slider in auto mode is opaque at this remaining time and fades to nothing as it runs out.
const JTime kSliderShowTime = JTime::fromMilliseconds(500.0);
const JTime kArrowPulse = JTime::fromMilliseconds(200.0);
const float kRewindDistance = 100.0f;

// A picture name from a layout file, resolved against it; empty (with one log
// line) when it would leave the data folder.
std::string checkedImagePath(const std::string& xmlPath, const std::string& name)
{
    if (name.empty())
        return std::string();
    std::string resolved = resolvePath(xmlPath, name);
    if (isContainedRelativePath(resolved))
        return resolved;
    ofLog(OF_LOG_ERROR, fmt::format("layout file {}: image {} leaves the data folder; refused", xmlPath, name));
    return std::string();
}

ScalingImage* acquireImage(const std::string& path)
{
    if (path.empty())
        return nullptr;
    ImageManager* cache = WidgetServices::imageCache();
    return cache != nullptr ? cache->getImage(path, false) : nullptr;
}

// Clears the caller's pointer, so a second call does not release the same picture again. The path
// must still be the one the picture was acquired with.
void releaseImage(const std::string& path, ScalingImage*& image)
{
    if (image != nullptr && !path.empty()) {
        if (ImageManager* cache = WidgetServices::imageCache())
            cache->releaseImage(path);
    }
    image = nullptr;
}

// A point exactly on the border counts as outside.
bool strictlyInside(const ofRectangle& bounds, const ofPoint& point)
{
    return point.x > bounds.x && point.y > bounds.y && point.x < bounds.x + bounds.width &&
           point.y < bounds.y + bounds.height;
}

// One axis of the motion step: inertia, then the spring back at both ends.
void coast(float& position, float& velocity, float extent, float viewExtent, float decayFactor, bool moving)
{
    if (moving) {
        // The exact distance covered while the speed decays, so it does not depend on the frame
        // rate. Coasting from speed v until it has died away covers -v / kDecay in total;
        // scrollWheel, scrollToChild and resetToStart choose their speeds by this.
        position += velocity * (decayFactor - 1.0f) / ScrollView::kDecay;
        velocity *= decayFactor;
    }
    // Past the start, the overshoot halves at each call: 40, 20, 10.
    if (position > 0.0f) {
        position *= kEdgeFactor;
        velocity *= kEdgeDamping;
    }
    // Past the end, half of the gap is closed: position -250 with extent 500 in a view of 300
    // leaves 50 open and moves to -225. The content must be at least as long as the view, or the
    // two springs work against each other; update sees to that.
    if (position + extent < viewExtent) {
        position += (viewExtent - (position + extent)) * kEdgeFactor;
        velocity *= kEdgeDamping;
    }
}

// Cuts one axis of a row's rectangle to the view; a row cut at its leading
// edge gets its full extent as `lead`.
void cutToView(float& start, float& extent, float viewExtent, float fullExtent, float& lead)
{
    // A row at -30 with extent 100 becomes start 0, extent 70, lead 100. The row must overlap the
    // view, otherwise the extent turns negative.
    if (start < 0.0f) {
        extent += start;
        start = 0.0f;
        lead = fullExtent;
    }
    if (start + extent > viewExtent)
        extent = viewExtent - start;
}

} // namespace

ScrollView::ScrollView() : content_(new ContentWidgetLocal())
{
    adoptInnerWidget(content_);
}

ScrollView::ScrollView(const std::string& name) : Widget(name), content_(new ContentWidgetLocal())
{
    adoptInnerWidget(content_);
}

ScrollView::~ScrollView()
{
    unsubscribeAll();
    // The view owns the content widget it created and deletes it here.
    delete content_;
    content_ = nullptr;
}

// ---------------------------------------------------------------- tree

void ScrollView::addChild(Widget* child, int z, bool sort)
{
    // Only a child without a parent gets the zero pivot; one that already has a parent keeps its
    // own.
    if (child != nullptr && child->getParent() == nullptr)
        child->setPivot(ofPoint(0.0f, 0.0f, 0.0f));
    content_->addChild(child, z, sort);
}

void ScrollView::removeChild(Widget* child)
{
    content_->removeChild(child);
}

Widget* ScrollView::findChild(const std::string& name, bool recursive)
{
    // The rows belong to the content widget, so a search by name has to start there.
    return content_->findChild(name, recursive);
}

void ScrollView::setButtonDelegate(JButtonDelegate* delegate, bool recursive)
{
    content_->setButtonDelegate(delegate, recursive);
}

const Widget::ChildList& ScrollView::getChildren() const
{
    // The cast selects the const overload of getChildren.
    return static_cast<const Widget*>(content_)->getChildren();
}

Widget::ChildList& ScrollView::getChildren()
{
    return content_->getChildren();
}

void ScrollView::arrangeChildren()
{
    content_->arrangeChildren();
}

void ScrollView::clearContent()
{
    content_->removeAllChildren();
}

// ---------------------------------------------------------------- XML

void ScrollView::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    sliderImagePath_ = checkedImagePath(xmlPath, xmlAttrString(element, "slider", "/interface/scroller.png"));
    std::string mode = xmlAttrString(element, "slider_mode", "auto");
    // A mode other than "none" or "always" counts as auto.
    sliderMode_ = mode == "none" ? SliderMode::None : mode == "always" ? SliderMode::Always : SliderMode::Auto;
    scrollVertical_ = true;
    scrollHorizontal_ = false;
    // The tests run in order, so "hor" wins when several words occur. A text with none of the
    // three words, such as "both", turns on both axes; no attribute at all means vertical.
    if (const char* scroll = element->Attribute("scroll")) {
        std::string text = scroll;
        if (text.find("hor") != std::string::npos) {
            scrollVertical_ = false;
            scrollHorizontal_ = true;
        } else if (text.find("ver") != std::string::npos) {
            scrollVertical_ = true;
            scrollHorizontal_ = false;
        } else if (text.find("none") != std::string::npos) {
            scrollVertical_ = false;
            scrollHorizontal_ = false;
        } else {
            scrollVertical_ = true;
            scrollHorizontal_ = true;
        }
    }
    autoLayout_ = xmlAttrInt(element, "auto_layout", 1) != 0;
    // Defaults to the frame's width, so it is read after the base class has loaded.
    sliderX_ = static_cast<float>(xmlAttrInt(element, "sliderx", static_cast<int>(getFrame().width)));
    yOffset_ = xmlAttrInt(element, "y_offset", 0);
    arrowUpPath_ = checkedImagePath(xmlPath, xmlAttrString(element, "arrow_image_up", "/interface/arrow_shop_up.png"));
    arrowDownPath_ =
        checkedImagePath(xmlPath, xmlAttrString(element, "arrow_image_down", "/interface/arrow_shop_down.png"));
    // A missing attribute keeps the default, but a present one with another text, such as "yes",
    // is false.
    auto flag = [element](const char* name, bool def) {
        const char* value = element->Attribute(name);
        if (value == nullptr)
            return def;
        std::string text = value;
        return text == "true" || text == "1";
    };
    showArrows_ = flag("arrow_vertical_show", true);
    forceBorder_ = flag("force_border", false);
    clipChildren_ = xmlAttrInt(element, "clip", 0) == 1;
}

// ---------------------------------------------------------------- life cycle

void ScrollView::willAppear()
{
    Widget::willAppear();
    content_->willAppear();
    arrowsDismissed_ = false;
    // The rows must be placed before a scroll request is applied, because scrollToChild works from
    // their positions.
    fitToChildren(false);
    applyPendingScrollRequest();
    subscribe(kEventContentChanged);
}

void ScrollView::willDisappear()
{
    content_->willDisappear();
    Widget::willDisappear();
}

void ScrollView::didAppear()
{
    Widget::didAppear();
    content_->didAppear();
}

void ScrollView::didDisappear()
{
    unsubscribe(kEventContentChanged);
    content_->didDisappear();
    Widget::didDisappear();
}

void ScrollView::loadResources(bool async)
{
    // A picture already held is kept, so repeated loading does not take it from the cache again,
    // and the single release in unloadResources matches.
    sliderImage_ = sliderImage_ != nullptr ? sliderImage_ : acquireImage(sliderImagePath_);
    if (showArrows_) {
        arrowDownImage_ = arrowDownImage_ != nullptr ? arrowDownImage_ : acquireImage(arrowDownPath_);
        arrowUpImage_ = arrowUpImage_ != nullptr ? arrowUpImage_ : acquireImage(arrowUpPath_);
    }
    Widget::loadResources(async);
    content_->loadResources(async);
}

void ScrollView::unloadResources()
{
    releaseImage(sliderImagePath_, sliderImage_);
    releaseImage(arrowDownPath_, arrowDownImage_);
    releaseImage(arrowUpPath_, arrowUpImage_);
    Widget::unloadResources();
    content_->unloadResources();
}

bool ScrollView::onEvent(const Event& event)
{
    // Only marks the change. The next update does the layout, so several events in one frame cost
    // one pass.
    if (event.name == kEventContentChanged)
        contentChanged_ = true;
    return false;
}

// ---------------------------------------------------------------- layout

bool ScrollView::fitToChildren(bool)
{
    contentChanged_ = false;
    if (autoLayout_) {
        ChildPass pass(*content_);
        ChildList& rows = content_->getChildren();
        // Stacks the visible rows without gaps; hidden ones take no room. With y_offset 10 and
        // visible heights 50 and 30, the rows go to 10 and 60. A horizontal list starts at 0.
        float running = scrollHorizontal_ ? 0.0f : static_cast<float>(yOffset_);
        for (size_t i = 0; i < rows.size(); ++i) {
            Widget* row = rows[i];
            if (row == nullptr || !row->isVisible())
                continue;
            ofRectangle frame = row->getFrame();
            if (scrollHorizontal_) {
                row->setPosition(running, frame.y);
                running += frame.width;
            } else {
                row->setPosition(frame.x, running);
                running += frame.height;
            }
        }
    }
    // The qualified name calls the base version directly, without virtual dispatch.
    content_->Widget::fitToChildren(true);
    // A positive y_offset also lengthens the content, which adds that much scrolling room.
    if (yOffset_ >= 1) {
        ofRectangle frame = content_->getFrame();
        frame.height += static_cast<float>(yOffset_);
        content_->setFrame(frame);
    }
    return true;
}

void ScrollView::update(JTime elapsed)
{
    if (contentChanged_)
        fitToChildren(false);
    ofRectangle frame = content_->getFrame();
    ofRectangle bounds = getBounds();
    // Stretches short content to the view, so that both ends can rest on the edges and the springs
    // in coast agree.
    if (frame.width < bounds.width || frame.height < bounds.height) {
        frame.width = std::max(frame.width, bounds.width);
        frame.height = std::max(frame.height, bounds.height);
        content_->setFrame(frame);
    }
    Widget::update(elapsed);
    // Motion comes before the slider, which is placed from the content's new position.
    motionStep(elapsed);
    updateSlider(elapsed);
    content_->update(elapsed);
    // The arrow's pulse advances only near the start of the list; beyond a fifth of the slider's
    // way it keeps its phase.
    if (sliderImage_ != nullptr && sliderProgress() < 0.2f)
        arrowTimer_ += elapsed;
}

// ---------------------------------------------------------------- motion

void ScrollView::moveContent(float x, float y)
{
    ofRectangle frame = content_->getFrame();
    if (frame.x != x || frame.y != y)
        content_->setPosition(x, y);
}

void ScrollView::motionStep(JTime elapsed)
{
    // The finger moves the content while dragging, so there is no inertia. The time counted here
    // becomes the interval from which touchUp works out the release speed.
    if (dragging_) {
        sinceLastMove_ += elapsed;
        return;
    }
    ofRectangle frame = content_->getFrame();
    ofRectangle bounds = getBounds();
    // An exponential factor makes the decay independent of step length: two steps of 10 ms
    // multiply to the same factor as one of 20 ms.
    float decayFactor = static_cast<float>(std::exp(static_cast<double>(kDecay) * elapsed.seconds()));
    float x = frame.x;
    float y = frame.y;
    // At or below the minimum speed the content no longer coasts, but the springs at the ends
    // still act.
    if (scrollVertical_)
        coast(y, velocityY_, frame.height, bounds.height, decayFactor, std::fabs(velocityY_) > kMinimumSpeed);
    if (scrollHorizontal_)
        coast(x, velocityX_, frame.width, bounds.width, decayFactor, std::fabs(velocityX_) > kMinimumSpeed);
    moveContent(x, y);
}

bool ScrollView::touchDown(const ofPoint& point)
{
    // Touches arrive in the parent's coordinates; the anchor and the content work in the view's
    // own.
    ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    if (!strictlyInside(getBounds(), local))
        return false;
    touchAnchor_ = local;
    lastMoveDelta_ = ofPoint(0.0f, 0.0f, 0.0f);
    dragDistance_ = 0;
    sinceLastMove_ = JTime::zero;
    lastMoveInterval_ = JTime::zero;
    // A touch stops content that is still coasting.
    velocityX_ = 0.0f;
    velocityY_ = 0.0f;
    // If a row takes the touch, it stays undecided whether this is a tap or a scroll until the
    // finger moves. Otherwise the drag begins at once.
    if (content_->touchDown(local)) {
        touchUndecided_ = true;
        dragging_ = false;
    } else {
        touchUndecided_ = false;
        dragging_ = true;
    }
    return true;
}

void ScrollView::touchMoved(const ofPoint& point)
{
    ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    if (touchUndecided_) {
        // Only movement along a scrollable axis counts, so a sideways move in a vertical list
        // stays with the row.
        float moved = 0.0f;
        if (scrollVertical_)
            moved += std::fabs(local.y - touchAnchor_.y);
        if (scrollHorizontal_)
            moved += std::fabs(local.x - touchAnchor_.x);
        if (moved > 0.0f) {
            dragging_ = true;
            touchUndecided_ = false;
        }
    }
    if (!dragging_) {
        content_->touchMoved(local);
        return;
    }
    lastMoveDelta_ = ofPoint(local.x - touchAnchor_.x, local.y - touchAnchor_.y, local.z - touchAnchor_.z);
    // Adds up the path, not the distance from the start: 4 forward and 4 back count as 8.
    dragDistance_ = static_cast<int32_t>(static_cast<float>(dragDistance_) + std::fabs(lastMoveDelta_.x) +
                                         std::fabs(lastMoveDelta_.y));
    if (dragDistance_ > kTapThreshold) {
        // The row that took the touch lets it go outside itself, so it does not fire.
        content_->touchMoved(kFarPoint);
        content_->touchUp(kFarPoint);
    }
    // Saves the time since the previous move before restarting the clock; it belongs to
    // lastMoveDelta_, and touchUp divides one by the other.
    lastMoveInterval_ = sinceLastMove_;
    sinceLastMove_ = JTime::zero;
    ofRectangle frame = content_->getFrame();
    float newX = frame.x;
    float newY = frame.y;
    if (scrollHorizontal_) {
        newX += lastMoveDelta_.x;
        fadeTimerH_ = kSliderShowTime;
    }
    if (scrollVertical_) {
        newY += lastMoveDelta_.y;
        fadeTimerV_ = kSliderShowTime;
        arrowsDismissed_ = true;
    }
    // Without a forced border the content may be dragged past its ends; coast pulls it back after
    // the release.
    if (!forceBorder_) {
        moveContent(newX, newY);
        touchAnchor_ = local;
        return;
    }
    ofRectangle viewFrame = getFrame();
    if (scrollHorizontal_) {
        // A move is accepted only strictly between the ends: content 500 wide in a view of 300
        // must stay between -200 and 0. A refused move leaves the anchor in place and clears the
        // delta, so releasing then gives no speed.
        if (newX < 0.0f && newX + frame.width - viewFrame.width > 0.0f) {
            moveContent(newX, newY);
            touchAnchor_ = local;
        } else {
            lastMoveDelta_ = ofPoint(0.0f, 0.0f, 0.0f);
        }
    }
    if (scrollVertical_) {
        frame = content_->getFrame();
        if (newY < 0.0f && newY + frame.height - viewFrame.height > 0.0f) {
            moveContent(newX, newY);
            touchAnchor_ = local;
        } else {
            lastMoveDelta_ = ofPoint(0.0f, 0.0f, 0.0f);
        }
    }
}

void ScrollView::touchUp(const ofPoint& point)
{
    ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    // The touch did not become a scroll, so the row gets its normal release.
    if (!dragging_) {
        content_->touchUp(local);
        return;
    }
    // A drag within the threshold still counts as a tap. For a longer one, touchMoved has already
    // released the row at the far point.
    if (dragDistance_ <= kTapThreshold)
        content_->touchUp(local);
    double interval = lastMoveInterval_.seconds();
    // The speed of the last move carries on: 12 units in 0.02 s give 600 per second. If no update
    // ran between the last two moves, the interval is zero and no speed is set.
    if (scrollHorizontal_ && lastMoveDelta_.x != 0.0f && interval > 0.0)
        velocityX_ = static_cast<float>(static_cast<double>(lastMoveDelta_.x) / interval);
    if (scrollVertical_ && lastMoveDelta_.y != 0.0f && interval > 0.0)
        velocityY_ = static_cast<float>(static_cast<double>(lastMoveDelta_.y) / interval);
    dragDistance_ = 0;
    dragging_ = false;
    touchUndecided_ = false;
    sinceLastMove_ = JTime::zero;
    lastMoveInterval_ = JTime::zero;
}

void ScrollView::touchCancelled(const ofPoint& point)
{
    content_->touchCancelled(getLocalMatrix().inverse().applyToPoint(point));
    dragDistance_ = 0;
    dragging_ = false;
    touchUndecided_ = false;
    sinceLastMove_ = JTime::zero;
    lastMoveInterval_ = JTime::zero;
    // Clearing the delta as well keeps a cancelled drag from leaving movement behind.
    lastMoveDelta_ = ofPoint(0.0f, 0.0f, 0.0f);
}

bool ScrollView::scrollWheel(const ofPoint& delta)
{
    WidgetServices* services = WidgetServices::instance();
    ofPoint touch;
    if (services == nullptr || !services->getLastTouch(touch))
        return false;
    // The last touch is converted from world coordinates, unlike the points given to the touch
    // handlers, which need only the local matrix.
    ofPoint local = getWorldToLocalMatrix().applyToPoint(touch);
    if (!strictlyInside(getBounds(), local))
        return false;
    ofRectangle frame = content_->getFrame();
    ofRectangle bounds = getBounds();
    if (scrollVertical_) {
        // At an end, a wheel turn that would push further out is consumed without adding speed.
        if ((frame.y >= 0.0f && delta.y < 0.0f) || (frame.y + frame.height <= bounds.height && delta.y > 0.0f))
            return true;
        // By the distance rule in coast, a delta of 30 shifts the content by about -30 in total.
        // Speeds add up, so quick turns scroll further.
        velocityY_ += kDecay * delta.y;
        fadeTimerV_ = kSliderShowTime;
    }
    if (scrollHorizontal_) {
        if ((frame.x >= 0.0f && delta.x < 0.0f) || (frame.x + frame.width <= bounds.width && delta.x > 0.0f))
            return true;
        velocityX_ += kDecay * delta.x;
        fadeTimerH_ = kSliderShowTime;
    }
    return true;
}

// Sets the speed whose whole coasting distance brings the row to the start of the view. A row at
// 400 with content at -100 and y_offset 10 needs 290, which leaves the content near -390 and the
// row near 10. Ignored during a drag and for widgets that are not direct rows.
void ScrollView::scrollToChild(Widget* child)
{
    if (child == nullptr || dragging_ || child->getParent() != content_)
        return;
    ofPoint position = child->getPosition();
    ofRectangle frame = content_->getFrame();
    if (scrollVertical_)
        velocityY_ = (position.y + frame.y - static_cast<float>(yOffset_)) * kDecay;
    if (scrollHorizontal_)
        velocityX_ = (position.x + frame.x) * kDecay;
}

// Jumps to the start and gives a push beyond it, which the spring in coast takes back, so the list
// bounces briefly.
void ScrollView::resetToStart()
{
    moveContent(0.0f, 0.0f);
    if (scrollHorizontal_)
        velocityX_ = -kRewindDistance * kDecay;
    else
        velocityY_ = -kRewindDistance * kDecay;
}

void ScrollView::applyPendingScrollRequest()
{
    WidgetServices* services = WidgetServices::instance();
    MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr;
    if (queue == nullptr)
        return;
    std::string text = queue->popMessage(kScrollRequestList);
    // An empty queue becomes an empty object, which the next test drops.
    Json request(text.empty() ? std::string("{}") : text);
    if (request.isEmpty())
        return;
    std::string scrollId = request.get("scrollID").asStringOr(std::string());
    // A request without a scrollID applies to whichever view reads it.
    if (!scrollId.empty() && scrollId != getName())
        return;
    std::string itemId = request.get("itemID").asStringOr(std::string());
    if (itemId.empty())
        return;
    // The search is not recursive because scrollToChild accepts only direct rows; an unknown name
    // gives null, which it ignores.
    scrollToChild(content_->findChild(itemId, false));
}

// ---------------------------------------------------------------- slider and drawing

void ScrollView::updateSlider(JTime elapsed)
{
    if (sliderImage_ == nullptr)
        return;
    ofRectangle frame = content_->getFrame();
    ofRectangle bounds = getBounds();
    ofRectangle viewFrame = getFrame();
    auto axis = [this, elapsed](JTime& timer, float& offset, float extent, float viewBounds, float viewExtent,
                                float imageExtent, float position) {
        // A slider whose time has run out is not moved; it keeps its last offset.
        if (timer <= JTime::zero)
            return;
        float range = std::max(extent - viewBounds, 0.0f);
        if (range != 0.0f) {
            float track = std::max(viewExtent - imageExtent, 0.0f);
            // Maps the scrolled share onto the slider's track. Content 1000, view 400 and picture
            // 40 give range 600 and track 360, so position -300 puts the slider at 180. The clamp
            // holds it on the track while the content overshoots.
            offset = std::clamp(-track * position / range, 0.0f, track);
        } else {
            offset = 0.0f;
        }
        // The fade waits while the finger drags and starts after the release.
        if (!dragging_)
            timer = std::max(timer - elapsed, JTime::zero);
    };
    axis(fadeTimerV_, sliderOffsetV_, frame.height, bounds.height, viewFrame.height, sliderImage_->getHeight(),
         frame.y);
    axis(fadeTimerH_, sliderOffsetH_, frame.width, bounds.width, viewFrame.width, sliderImage_->getWidth(),
         frame.x);
}

float ScrollView::sliderProgress() const
{
    if (sliderImage_ == nullptr)
        return 0.0f;
    ofRectangle xmlFrame = getXmlFrame();
    // A slider as long as the view has no track: it stands at the start.
    float divisor = scrollHorizontal_ ? xmlFrame.width - sliderImage_->getWidth()
                                      : xmlFrame.height - sliderImage_->getHeight();
    if (!(divisor > 0.0f))
        return 0.0f;
    return (scrollHorizontal_ ? sliderOffsetH_ : sliderOffsetV_) / divisor;
}

void ScrollView::draw()
{
    // Both values are worked out anew at each draw. The last visible row must be found before
    // updateEndFlag, and the flag set before drawArrows reads it.
    atEnd_ = false;
    lastVisibleChild_ = nullptr;
    {
        ChildPass pass(*content_);
        const ChildList& rows = content_->getChildren();
        for (const Widget* row : rows) {
            if (row != nullptr && row->isConditionVisible())
                lastVisibleChild_ = row;
        }
        drawRows();
        updateEndFlag();
    }
    Widget::draw();
    // The test is on height, so slider and arrow need content taller than the view.
    if (content_->getFrame().height > getFrame().height) {
        drawSlider();
        drawArrows();
    }
}

void ScrollView::drawRows()
{
    ChildList& rows = content_->getChildren();
    ofRectangle bounds = getBounds();
    ofRectangle content = contentFrame();
    float cx = content.x;
    float cy = content.y;
    // With clipping on, rows that overlap the view are drawn whole under one shared translation;
    // otherwise each row at an edge is squeezed and faded to fit.
    if (clipChildren_) {
        ofPushMatrix();
        ScreenScaler::instance().translate(cx, cy, 0.0f);
        for (size_t i = 0; i < rows.size(); ++i) {
            Widget* row = rows[i];
            if (row == nullptr)
                continue;
            ofRectangle r = row->getFrame();
            if (rectsOverlap(ofRectangle(r.x + cx, r.y + cy, r.width, r.height), bounds))
                row->render();
        }
        ofPopMatrix();
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        Widget* row = rows[i];
        if (row == nullptr)
            continue;
        ofRectangle frame = row->getFrame();
        ofRectangle r(frame.x + cx, frame.y + cy, frame.width, frame.height);
        // Skipping empty rows avoids dividing by zero below, and the overlap test meets the
        // precondition of cutToView.
        if (!rectsOverlap(r, bounds) || frame.width <= 0.0f || frame.height <= 0.0f)
            continue;
        float leadX = 0.0f;
        float leadY = 0.0f;
        if (scrollHorizontal_)
            cutToView(r.x, r.width, bounds.width, frame.width, leadX);
        if (scrollVertical_)
            cutToView(r.y, r.height, bounds.height, frame.height, leadY);
        float sx = r.width / frame.width;
        float sy = r.height / frame.height;
        ofPushMatrix();
        // Scaling works from the origin, so this shift holds the row's inner edge in place. A row
        // at y 100, height 50, with content at -120 is cut to height 30: sy is 0.6, lead 50 and
        // the shift -60, which puts its top at 0 and its bottom at 30.
        ScreenScaler::instance().translate((frame.x + leadX) * (1.0f - sx) + cx, (frame.y + leadY) * (1.0f - sy) + cy,
                                           0.0f);
        ofScale(sx, sy, 1.0f);
        // A row fades as it is squeezed: at half its height the alpha is 127.
        ofPushTint(255, 255, 255, static_cast<int>(std::min(sx, sy) * 255.0f));
        row->render();
        ofPopTint();
        ofPopMatrix();
    }
}

void ScrollView::updateEndFlag()
{
    if (content_->getChildren().empty())
        return;
    // Rows exist but none is visible, so there is nothing further to scroll to.
    if (lastVisibleChild_ == nullptr) {
        atEnd_ = true;
        return;
    }
    ofRectangle child = lastVisibleChild_->getFrame();
    ofRectangle content = contentFrame();
    ofRectangle bounds = getBounds();
    if (scrollHorizontal_ && child.x + content.x == bounds.width - child.width)
        atEnd_ = true;
    // The last visible row must end exactly at the view's edge: in a view of 300 without y_offset,
    // a row 50 high has to stand at 250.
    if (scrollVertical_ && child.y + content.y + static_cast<float>(yOffset_) == bounds.height - child.height)
        atEnd_ = true;
}

void ScrollView::drawSlider()
{
    if (sliderImage_ == nullptr || sliderMode_ == SliderMode::None)
        return;
    int alpha = 255;
    if (sliderMode_ == SliderMode::Auto) {
        if (fadeTimerV_ <= JTime::zero)
            return;
        // The alpha follows the remaining time: 250 of 500 ms give 127.
        alpha = static_cast<int>(fadeTimerV_.ratio(kSliderShowTime) * 255.0);
    }
    ofSetColor(255, 255, 255, static_cast<int>(static_cast<float>(alpha) * getAlpha()));
    sliderImage_->draw(sliderX_, sliderOffsetV_);
    // Restores white, so later drawing is not tinted by the slider's alpha.
    ofSetHexColor(0xFFFFFFFFu);
}

void ScrollView::drawArrows()
{
    if (!showArrows_ || arrowDownImage_ == nullptr || arrowsDismissed_ || atEnd_)
        return;
    // The cosine is shifted to run between 0 and 1. One full pulse takes 2π times kArrowPulse,
    // about 1.26 s, and starts fully visible.
    double pulse = std::cos(arrowTimer_.ratio(kArrowPulse)) * 0.5 + 0.5;
    ofSetColor(255, 255, 255, static_cast<int>(pulse * 255.0 * static_cast<double>(getAlpha())));
    ofRectangle xmlFrame = getXmlFrame();
    arrowDownImage_->draw(xmlFrame.width * 0.5f - arrowDownImage_->getWidth() * 0.5f,
                          xmlFrame.height - arrowDownImage_->getHeight() - 5.0f);
    ofSetHexColor(0xFFFFFFFFu);
}

void ScrollView::describe(std::string& out) const
{
    ofRectangle frame = content_->getFrame();
    out += " content=" + dumpNumber(frame.x) + "," + dumpNumber(frame.y) + "," + dumpNumber(frame.width) + "," +
           dumpNumber(frame.height);
    out += std::string(" scroll=") + (scrollVertical_ ? (scrollHorizontal_ ? "both" : "vertical")
                                                      : (scrollHorizontal_ ? "horizontal" : "none"));
    // The arrow toward more rows, where the view draws it over them.
    if (showArrows_ && arrowDownImage_ != nullptr && !arrowsDismissed_ && !atEnd_ &&
        frame.height > getFrame().height) {
        const ofRectangle xmlFrame = getXmlFrame();
        const float w = arrowDownImage_->getWidth();
        const float h = arrowDownImage_->getHeight();
        out += " arrow=" + dumpNumber(xmlFrame.width * 0.5f - w * 0.5f) + "," +
               dumpNumber(xmlFrame.height - h - 5.0f) + "," + dumpNumber(w) + "," + dumpNumber(h);
    }
}
