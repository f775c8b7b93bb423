/*
 * Lays out child widgets as a horizontal carousel whose whole state is a scroll offset: 0 centres
 * the first item, and each further item lies one spacing lower. Touches, the wheel and the page
 * calls only change the offset, a velocity or a snap target; update then advances the motion and
 * calls layoutItems, which derives position, scale and alpha from the offset. collectItems must
 * run before layoutItems, as it fills items_ and the extent that limits the scrolling. layoutItems
 * in turn fills visible_, which rendering and touch handling use.
 */
#include "menus/GalleryWidget.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "screens/ScreenServices.h"
#include "ui/WidgetDump.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace gallery_widget_detail {

constexpr float kPi = 3.14159265358979f;
// An exponent that damps dragging past either end: an overshoot of 100 is shown as about 25.
constexpr float kRubberBand = 0.7f;

bool strictlyInside(const ofRectangle& rect, const ofPoint& point)
{
    return point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y && point.y < rect.y + rect.height;
}

} // namespace gallery_widget_detail

GalleryWidget::GalleryWidget() = default;

GalleryWidget::GalleryWidget(const std::string& name) : Widget(name) {}

GalleryWidget::~GalleryWidget()
{
    endLiveness();
}

Widget* GalleryWidget::liveItem(const WeakRef<Widget>& item) const
{
    Widget* widget = item.get();
    // An item counts only while it exists and is still a child of this gallery, so entries left in
    // items_ or visible_ after a removal are skipped.
    return widget != nullptr && widget->getParent() == this ? widget : nullptr;
}

std::vector<Widget*> GalleryWidget::getItems() const
{
    std::vector<Widget*> items;
    for (const WeakRef<Widget>& item : items_)
        items.push_back(liveItem(item));
    return items;
}

std::vector<Widget*> GalleryWidget::getVisibleItems() const
{
    std::vector<Widget*> items;
    for (const auto& [item, depth] : visible_)
        if (Widget* widget = liveItem(item))
            items.push_back(widget);
    return items;
}

void GalleryWidget::removeChild(Widget* child)
{
    Widget::removeChild(child);
    // The removed child may have been an item, so the list and the extent are built again before
    // the layout.
    collectItems();
    layoutItems();
}

void GalleryWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // A value of -1 means not given: the spacing then becomes half the gallery's width on
    // appearing, and the item size comes from the item's own bounds.
    spacing_ = static_cast<float>(xmlAttrInt(element, "base_dist", -1));
    itemWidth_ = static_cast<float>(xmlAttrInt(element, "base_width", -1));
    itemHeight_ = static_cast<float>(xmlAttrInt(element, "base_height", -1));
    startItem_ = xmlAttrInt(element, "def_element", -1);
    noClip_ = xmlAttrBool(element, "def_disableclip", false);
    Config* config = ScreenServices::config();
    std::string multiplier = config != nullptr ? config->getString("scroll_moved_mult") : std::string();
    wheelMultiplier_ = ofToFloat(multiplier.empty() ? std::string("1.0") : multiplier);
}

float GalleryWidget::nearest(float v)
{
    float below = std::floor(v);
    float fraction = v - below;
    if (fraction > 0.5f)
        return below + 1.0f;
    if (fraction < 0.5f)
        return below;
    // Exact halves round towards zero: 2.5 gives 2 and -2.5 gives -2.
    return v > 0.0f ? below : below + 1.0f;
}

float GalleryWidget::distanceCos(float d, float periods) const
{
    float width = getBounds().width;
    // Without a width there is nothing to divide by, so only an item exactly at the centre counts
    // as near.
    if (width <= 0.0f)
        return d == 0.0f ? 1.0f : 0.0f;
    return std::cos(d / width * periods);
}

void GalleryWidget::collectItems()
{
    collectInto(false);
}

// Takes the shown children that are not replaceable in child order, then inserts the replaceable
// ones at random places. A replaceable item comes first only when the row is still empty. As the
// places are drawn anew, each call may change the order.
void GalleryWidget::collectInto(bool neverLast)
{
    items_.clear();
    auto takes = [](const Widget* child, bool replaceable) {
        return child != nullptr && child->isVisible() && child->isConditionVisible() &&
               child->isReplaceable() == replaceable;
    };
    for (Widget* child : getChildren())
        if (takes(child, false))
            items_.emplace_back(child);
    for (Widget* child : getChildren()) {
        if (!takes(child, true))
            continue;
        const int count = static_cast<int>(items_.size());
        if (!neverLast) {
            // With three items present the place is 1, 2 or 3, where 3 is the end; the neverLast
            // branch below draws only 1 or 2.
            int place = count == 0 ? 0 : 1 + std::rand() % count;
            items_.insert(items_.begin() + place, WeakRef<Widget>(child));
        } else if (count < 2) {
            items_.emplace_back(child);
        } else {
            int place = 1 + std::rand() % (count - 1);
            items_.insert(items_.begin() + place, WeakRef<Widget>(child));
        }
    }
    // An empty row has no extent (not a negative one).
    extent_ = spacing_ * static_cast<float>(std::max<size_t>(items_.size(), 1) - 1);
}

void GalleryWidget::layoutItems()
{
    if (items_.empty())
        return;
    visible_.clear();
    const ofPoint pivot = getPivot();
    const ofRectangle bounds = getBounds();
    const float width = bounds.width;
    // The drag in progress is kept apart from the offset until the touch ends, so the two are
    // added here.
    const float p = offset_ + dragDelta_;
    float x0 = p;
    if (p > 0.0f)
        x0 = std::pow(p, gallery_widget_detail::kRubberBand);
    else if (p < -extent_)
        x0 = -extent_ - std::pow(-extent_ - p, gallery_widget_detail::kRubberBand);
    x0 += pivot.x;
    for (size_t i = 0; i < items_.size(); ++i) {
        Widget* item = liveItem(items_[i]);
        if (item == nullptr)
            continue;
        const float x = x0 + static_cast<float>(i) * spacing_;
        const float y = pivot.y;
        const float g = distanceCos(x - pivot.x, 1.0f);
        // The sixth power makes items shrink and fade quickly: half a gallery width from the
        // centre the cosine is about 0.88 and the scale and alpha about 0.46.
        const float s = std::pow(g, 6.0f);
        item->setScale(s * item->getXmlScale().x);
        item->setAlpha(s);
        const ofRectangle own = item->getBounds();
        const float w = itemWidth_ == -1.0f ? own.width : itemWidth_;
        const float h = itemHeight_ == -1.0f ? own.height : itemHeight_;
        item->setFrame(ofRectangle(x - w / 2.0f, y - h / 2.0f, w, h));
        const ofRectangle frame = item->getFrame();
        const float cx = frame.x + frame.width / 2.0f;
        const float cy = frame.y + frame.height / 2.0f;
        // Half of both widths together is the distance at which an item just touches the gallery's
        // side.
        const float reachX = (width + item->getBounds().width) / 2.0f;
        const float midX = bounds.x + bounds.width / 2.0f;
        const float midY = bounds.y + bounds.height / 2.0f;
        if (cx > midX - reachX && cx < midX + reachX && cy > midY - width / 2.0f && cy < midY + width / 2.0f)
            visible_.emplace_back(items_[i], g);
        // The rays fade faster than the item: full at the centre, half at a quarter of the width
        // and gone at half of it.
        const float rays = distanceCos(x - pivot.x, gallery_widget_detail::kPi);
        for (Widget* child : item->getChildren())
            if (child != nullptr && (child->getName() == "rays" || child->getName() == "rays_down"))
                child->setAlpha(rays * rays);
    }
    // A stable insertion sort: a handful of items, and no buffer to allocate
    // every frame (as std::stable_sort would).
    for (size_t i = 1; i < visible_.size(); ++i) {
        // Ascending closeness puts the most central item last, so it is drawn on top and touchUp
        // tests it first.
        for (size_t j = i; j > 0 && visible_[j].second < visible_[j - 1].second; --j)
            std::swap(visible_[j], visible_[j - 1]);
    }
}

void GalleryWidget::render()
{
    if (!isVisible())
        return;
    beginRender();
    if (noClip_)
        ScreenScaler::instance().disableClip();
    draw();
    for (const auto& [item, depth] : visible_)
        if (Widget* widget = liveItem(item))
            widget->render();
    endRender();
}

bool GalleryWidget::touchDown(const ofPoint& point)
{
    for (const auto& [item, depth] : visible_)
        if (Widget* widget = liveItem(item))
            widget->touchCancelled(ofPoint(0.0f, 0.0f, 0.0f));
    Widget::touchDown(point);
    // A touch stops all motion at once: coasting, snapping and the wheel.
    velocity_ = ofPoint(0.0f, 0.0f, 0.0f);
    touchStart_ = point;
    lastTouch_ = point;
    dragging_ = true;
    snapping_ = false;
    wheelVelocity_ = 0.0f;
    const ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    return gallery_widget_detail::strictlyInside(getBounds(), local);
}

void GalleryWidget::touchMoved(const ofPoint& point)
{
    Widget::touchMoved(point);
    if (!dragging_)
        return;
    // The drag is measured from the start of the touch, while the velocity is just the latest step
    // and carries the row on after release.
    dragDelta_ = point.x - touchStart_.x;
    velocity_ = ofPoint(point.x - lastTouch_.x, point.y - lastTouch_.y, point.z - lastTouch_.z);
    lastTouch_ = point;
}

void GalleryWidget::touchUp(const ofPoint& point)
{
    const ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    // A short movement counts as a tap. A tap on the most central item is passed on to it, and a
    // tap on another item scrolls that one to the centre. A longer movement cancels the touch in
    // the visible items.
    if (std::fabs(dragDelta_) < kTapDistance) {
        Widget* nearestItem = visible_.empty() ? nullptr : liveItem(visible_.back().first);
        for (auto entry = visible_.rbegin(); entry != visible_.rend(); ++entry) {
            Widget* item = liveItem(entry->first);
            if (item == nullptr || !gallery_widget_detail::strictlyInside(item->getFrame(), local))
                continue;
            if (item == nearestItem) {
                item->touchUp(local);
            } else {
                auto place = std::find_if(items_.begin(), items_.end(),
                                          [item](const WeakRef<Widget>& link) { return link.refersTo(item); });
                // The item at index 2 with a spacing of 200 gives a target of -400.
                snapTarget_ = -static_cast<float>(place - items_.begin()) * spacing_;
                snapping_ = true;
            }
            break;
        }
    } else {
        for (const auto& [item, depth] : visible_)
            if (Widget* widget = liveItem(item))
                widget->touchCancelled(ofPoint(0.0f, 0.0f, 0.0f));
    }
    dragging_ = false;
    // The drag becomes part of the offset in the same step that clears it, so the row does not
    // jump.
    offset_ += dragDelta_;
    dragDelta_ = 0.0f;
}

bool GalleryWidget::scrollWheel(const ofPoint& delta)
{
    const float a = delta.y * -0.75f;
    // The wheel works only towards an end not yet reached: a delta of 2 gives -1.5, which moves to
    // later items and is ignored once the offset is at -extent_. The event is consumed either way.
    if (a != 0.0f && ((a < 0.0f && offset_ > -extent_) || (a > 0.0f && offset_ < 0.0f)))
        wheelVelocity_ = a * wheelMultiplier_;
    return true;
}

void GalleryWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    const float dt = static_cast<float>(elapsed.milliseconds());
    // Dividing, rather than subtracting, keeps the factor above zero however long the frame was;
    // kDamping * dt = 100 halves the speed.
    const float k = 1.0f / (1.0f + kDamping * dt * 0.01f);
    // While the wheel speed lasts, coasting, snapping and the pull back from the ends all wait.
    if (std::fabs(wheelVelocity_) > 0.001f) {
        wheelVelocity_ *= k;
        offset_ += wheelVelocity_ * dt * 0.05f;
    } else if (!dragging_) {
        velocity_ = ofPoint(velocity_.x * k, velocity_.y * k, velocity_.z * k);
        offset_ += velocity_.x * dt * 0.05f;
        const float speed = std::fabs(velocity_.x);
        if (snapping_) {
            // Each update covers a fraction of the remaining distance, and a smaller one while the
            // row still coasts quickly. Within one unit the snap ends and the settling branch
            // below does the rest.
            offset_ += (snapTarget_ - offset_) / kSnapDivisor * (kSnapSpeedLimit - speed) / kSnapSpeedLimit;
            if (std::fabs(snapTarget_ - offset_) < 1.0f)
                snapping_ = false;
        } else if (offset_ > 0.0f) {
            // Past an end the pull is doubled and does not wait for the row to slow down.
            offset_ += (0.0f - offset_) / kSnapDivisor * 2.0f;
        } else if (offset_ < -extent_) {
            offset_ += (-extent_ - offset_) / kSnapDivisor * 2.0f;
        } else if (speed < kSnapSpeedLimit && spacing_ != 0.0f) {
            // Without spacing every item is item 0: nothing to settle on.
            const float n = nearest(offset_ / spacing_);
            offset_ += (n * spacing_ - offset_) / kSnapDivisor * (kSnapSpeedLimit - speed) / kSnapSpeedLimit;
        }
    }
    layoutItems();
}

int GalleryWidget::getCurrentIndex() const
{
    // The index follows the offset without the drag in progress, so it does not change until the
    // touch ends. An offset of -420 at a spacing of 200 gives 2, and positions past the ends are
    // clamped to the first or last item.
    const int count = getItemCount();
    if (spacing_ == 0.0f || count == 0)
        return 0;
    const float index = -nearest(offset_ / spacing_);
    if (!(index > 0.0f))
        return 0;
    if (index >= static_cast<float>(count))
        return count - 1;
    return static_cast<int>(index);
}

int GalleryWidget::showNext()
{
    // The target is counted from the current index, so a second call made before the row has
    // passed the halfway point aims at the same item. The returned index is the one before the
    // move.
    const int index = getCurrentIndex();
    if (index < getItemCount() - 1) {
        snapTarget_ = -static_cast<float>(index + 1) * spacing_;
        snapping_ = true;
    }
    return index;
}

int GalleryWidget::showPrevious()
{
    const int index = getCurrentIndex();
    if (index > 0) {
        snapTarget_ = -static_cast<float>(index - 1) * spacing_;
        snapping_ = true;
    }
    return index;
}

ofPoint GalleryWidget::getParallaxProgress()
{
    // A row of one item (or without spacing) has no extent: it stays at the start.
    const float x = extent_ == 0.0f ? 0.0f : -(offset_ + dragDelta_) / extent_;
    return ofPoint(x, 0.5f, 0.0f);
}

void GalleryWidget::willAppear()
{
    Widget::willAppear();
    dragging_ = false;
    // The spacing must be settled before collectItems, which computes the extent from it.
    if (spacing_ == -1.0f)
        spacing_ = getBounds().width / 2.0f;
    collectItems();
    Config* config = ScreenServices::config();
    // A configured start item is scrolled to from the current offset. Otherwise the remembered
    // item is set directly, unless a snap is already under way.
    if (startItem_ >= 0) {
        snapTarget_ = -static_cast<float>(startItem_) * spacing_;
        snapping_ = true;
    } else if (!snapping_) {
        const int64_t remembered = config != nullptr ? config->getInt(selectedElementKey()) : 0;
        offset_ = -static_cast<float>(remembered) * spacing_;
        Device* device = Device::instance();
        const std::string version = device != nullptr ? device->getVersion() : std::string();
        // When the version string differs from the stored one, the row starts at the remembered
        // item and scrolls to the first. Storing the new string keeps this from repeating at the
        // next appearance.
        if (config != nullptr && version != config->getString("config_gallery_version")) {
            config->setString("config_gallery_version", version);
            snapTarget_ = 0.0f;
            snapping_ = true;
        }
    }
    layoutItems();
}

void GalleryWidget::didDisappear()
{
    if (Config* config = ScreenServices::config())
        config->setInt(selectedElementKey(), getCurrentIndex());
    Widget::didDisappear();
}

void GalleryWidget::arrangeChildren()
{
    Widget::arrangeChildren();
    collectItems();
    layoutItems();
}

void GalleryWidget::describe(std::string& out) const
{
    out += " offset=" + dumpNumber(offset_) + fmt::format(" index={} items={}", getCurrentIndex(), getItemCount());
}
