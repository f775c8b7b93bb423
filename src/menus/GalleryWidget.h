#pragma once

#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "ui/IParallaxSource.h"
#include "ui/Widget.h"

#include <string>
#include <utility>
#include <vector>

// A horizontal carousel (layout tag "GalleryWidget"): its visible children,
// the items, stand in one row around the widget's pivot; the item nearest the
// centre is drawn full size and on top, the others shrink and fade with their
// distance (scale and alpha cos(d / W)^6), and their "rays" decoration fades
// faster. A finger drags and flings the row, which springs back beyond its
// ends (rubber band 0.7) and settles on the nearest item; a tap glides a side
// item to the centre or presses the centred one; the wheel turns it. The
// centred item is remembered in the configuration (the widget's path followed
// by "selectedElement") between appearances, and the row glides back to the
// first item once after the application's version changed. Attributes
// "base_dist" (spacing; -1: half the width), "base_width", "base_height"
// (item frames; -1: the item's own), "def_element" (the item to glide to at
// every appearance), "def_disableclip". Main thread only.
class GalleryWidget : public Widget, public IParallaxSource {
public:
    // Frame counts of motion are scaled by this much per millisecond.
    static constexpr float kDamping = 1.0f;
    static constexpr float kSnapDivisor = 12.0f;
    static constexpr float kSnapSpeedLimit = 5.0f;
    // A touch that moved less than this is a tap.
    static constexpr float kTapDistance = 10.0f;

    GalleryWidget();
    explicit GalleryWidget(const std::string& name);
    ~GalleryWidget() override;

    void removeChild(Widget* child) override;
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    // Its own drawing, then the visible items far to near.
    void render() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // Always consumed.
    bool scrollWheel(const ofPoint& delta) override;
    void arrangeChildren() override;
    // " offset=O index=I items=N".
    void describe(std::string& out) const override;

    // Places, scales and fades the items for the current offset.
    virtual void layoutItems();
    // The items afresh from the visible children; replaceable ones go to
    // random places (never first).
    virtual void collectItems();
    // x runs from 0 with the first item centred to 1 with the last; y is 0.5.
    ofPoint getParallaxProgress() override;

    int getItemCount() const { return static_cast<int>(items_.size()); }
    // The item nearest the centre by the offset, within the items.
    int getCurrentIndex() const;
    // Glide one item on or back; nothing at the ends. The index before.
    int showNext();
    int showPrevious();

    float getOffset() const { return offset_; }
    float getDragDelta() const { return dragDelta_; }
    float getSpacing() const { return spacing_; }
    float getExtent() const { return extent_; }
    bool isSnapping() const { return snapping_; }
    bool isDragging() const { return dragging_; }
    // The items in row order (null for one that has gone).
    std::vector<Widget*> getItems() const;
    // The items drawn now, far to near.
    std::vector<Widget*> getVisibleItems() const;
    // The configuration key of the remembered item.
    std::string selectedElementKey() const { return getPath() + "selectedElement"; }

protected:
    // Fills the items; `neverLast` keeps replaceable items off the last place too.
    void collectInto(bool neverLast);
    // The item when it lives and is still a child of this widget.
    Widget* liveItem(const WeakRef<Widget>& item) const;

private:
    // The whole number nearest to v, halves toward zero.
    static float nearest(float v);
    // cos(d / W) with a guard for a widget without width (1 at d = 0, else 0).
    float distanceCos(float d, float periods) const;

    std::vector<WeakRef<Widget>> items_;
    // (item, depth key), ascending.
    std::vector<std::pair<WeakRef<Widget>, float>> visible_;
    float offset_ = 0.0f;
    float dragDelta_ = 0.0f;
    ofPoint touchStart_;
    ofPoint lastTouch_;
    ofPoint velocity_;
    float wheelVelocity_ = 0.0f;
    bool dragging_ = false;
    bool snapping_ = false;
    float snapTarget_ = 0.0f;
    float spacing_ = -1.0f;
    float itemWidth_ = -1.0f;
    float itemHeight_ = -1.0f;
    float extent_ = 0.0f;
    int startItem_ = -1;
    bool noClip_ = false;
    float wheelMultiplier_ = 1.0f;
};
