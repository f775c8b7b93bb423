#pragma once

#include "core/Angle.h"
#include "core/FactoryObject.h"
#include "core/IUpdatable.h"
#include "core/StringStringProperty.h"
#include "core/Trackable.h"
#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"
#include "ui/IColor.h"
#include "ui/Selector.h"
#include "ui/Transform.h"
#include "ui/WidgetTransform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class JButtonDelegate;
class TiXmlElement;
class WidgetMotions;

// The base of every visual element: a node of a tree with a frame in its
// parent's coordinates, a transform, a colour that tints its subtree, flags for
// visibility, clipping and anchoring, and a property map. Trees are read from
// layout XML, updated once per frame, rendered depth-first and take touches
// from the root down, the top-most child first. Main thread only.
//
// Children are kept in ascending z order (stable). While a widget walks its
// children (update, render, input, appear and disappear hooks, preloading),
// removing, detaching or re-sorting a child of it does not change the list
// under the walk: the child is unlinked at once and its slot reads null until
// the outermost walk ends; then the list is compacted and sorted, and removed
// children it owns get their disappear hooks and are deleted.
class Widget : public im::FactoryObject,
               public IUpdatable,
               public IColor,
               public StringStringProperty,
               public Selector,
               public virtual Trackable {
public:
    using ChildList = std::vector<Widget*>;
    // Touch id to point.
    using TouchMap = std::map<int, ofPoint>;
    // The work stack of incremental preloading, taken from its back.
    using PreloadStack = std::vector<WeakRef<Widget>>;

    // Clip modes.
    static constexpr int kClipNone = 0;
    static constexpr int kClipOff = 1;
    static constexpr int kClipBounds = 2;
    static constexpr int kClipRect = 3;
    static constexpr int kClipScreen = 4;

    // The z of children read from XML without "z".
    static constexpr int kDefaultXmlZ = 100;

    Widget();
    explicit Widget(const std::string& name);
    // Leaves the parent without being deleted by it, then removes every child
    // (owned and marked ones are deleted, the others only unlinked).
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // ---- tree
    // Appends a child that has no parent with the given z; with `sort` the
    // children are re-sorted by z (a null child only re-sorts). A child that
    // already has a parent is left alone.
    virtual void addChild(Widget* child, int z, bool sort);
    // Unlinks a child; deletes it (after its disappear hooks) when it is owned
    // by this widget or marked for removal.
    virtual void removeChild(Widget* child);
    // Reads the element's common attributes and creates its children.
    virtual void loadFromXml(const std::string& xmlPath, const TiXmlElement* element);
    // One step of incremental preloading: the pending XML file, the resources,
    // then the children pushed last first.
    virtual void preloadStep(PreloadStack& stack, bool async);

    // ---- life cycle
    virtual void willAppear();
    virtual void willDisappear();
    virtual void didAppear();
    virtual void didDisappear();
    // Updates every child, removes the marked ones, then arranges the children
    // when the layout is dirty.
    void update(JTime elapsed) override;
    // The widget's own content; nothing here.
    virtual void draw();
    // beginRender, draw, the children, endRender; nothing when not visible.
    virtual void render();

    // ---- input; points are in the parent's coordinates
    virtual bool touchDown(const ofPoint& point);
    virtual void touchMoved(const ofPoint& point);
    virtual void touchUp(const ofPoint& point);
    virtual bool touchHover(const ofPoint& point);
    // The delta in design units, x and y; positive y scrolls toward the end.
    virtual bool scrollWheel(const ofPoint& delta);
    virtual void touchCancelled(const ofPoint& point);
    virtual void resetTouches();
    virtual bool multiTouchDown(const TouchMap& touches);
    virtual void multiTouchMoved(const TouchMap& touches);
    virtual void multiTouchUp(const TouchMap& touches);
    virtual void multiTouchCancelled(const TouchMap& touches);
    virtual void keyPressed(int key);
    virtual void keyReleased(int key);

    // ---- geometry
    virtual void setPosition(float x, float y);
    // Keeps the point's z in the transform.
    virtual void setPosition(const ofPoint& point);
    virtual ofPoint getPosition() const;
    virtual void setFrame(const ofRectangle& frame);
    virtual ofRectangle getFrame() const { return frame_; }
    virtual ofRectangle getXmlFrame() const { return xmlFrame_; }
    virtual ofPoint getXmlScale() const { return xmlScale_; }
    // Only the width and height are used; origin, transform and pivot stay.
    virtual void setSize(const ofRectangle& size);
    virtual ofRectangle getBounds() const { return bounds_; }

    // ---- visibility and colour
    virtual void setVisible(bool visible) { hidden_ = !visible; }
    virtual void setConditionVisible(bool visible) { hiddenByCondition_ = !visible; }
    virtual bool isVisible() const { return !hidden_ && !hiddenByCondition_; }
    // True for an empty "show_if", else the condition's value.
    virtual bool evaluateShowIf();
    // Direct children first (exact name, list order), then, with `recursive`,
    // each child's subtree in list order. Never the widget itself.
    virtual Widget* findChild(const std::string& name, bool recursive);
    // `findChild`, and the child only when it is a T; null otherwise.
    template <class T>
    T* findChildAs(const std::string& name, bool recursive)
    {
        return dynamic_cast<T*>(findChild(name, recursive));
    }
    // Every child that is a button gets the delegate; with `recursive` every
    // child then passes it on to its own children.
    virtual void setButtonDelegate(JButtonDelegate* delegate, bool recursive);
    // Negative gives 0; otherwise min(alpha, 1) × 255, truncated.
    virtual void setAlpha(float alpha);
    virtual float getAlpha() const;
    uint32_t getColor() const override { return color_; }
    void setColor(uint32_t color) override { color_ = color; }
    virtual const ChildList& getChildren() const { return children_; }
    virtual ChildList& getChildren() { return children_; }
    // Sizes the widget to reach the far edges of its (visible) children; false
    // and unchanged without children. Returns whether the size changed.
    virtual bool fitToChildren(bool visibleOnly);
    // Called on the parent when a child's size changed.
    virtual void childResized() {}
    bool isSelectable() const override { return isVisible(); }
    bool isSelected() const override { return false; }
    // A touch down and up at the centre of the bounds.
    void performTap() override;
    virtual void loadResources(bool async);
    virtual void unloadResources();
    // Places the anchored, visible children.
    virtual void arrangeChildren();
    virtual bool isIntermediate() const { return intermediate_; }
    virtual bool isReplaceable() const { return replaceable_; }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual void beginRender();
    virtual void endRender();
    virtual void removeMarkedChildren();
    // The class extras of the tree dump (" key=value" items); nothing here.
    virtual void describe(std::string& out) const;
    // For the tree dump: where the animations this widget runs (on itself or
    // on other widgets) take their widgets while they run; nothing here.
    virtual void addMotions(WidgetMotions& motions) const;

    // ---- non-virtual helpers
    void markForRemoval() { markedForRemoval_ = true; }
    bool isMarkedForRemoval() const { return markedForRemoval_; }
    void setOwnedByParent(bool owned) { ownedByParent_ = owned; }
    bool isOwnedByParent() const { return ownedByParent_; }
    void setAdditiveBlending(bool additive) { additiveBlending_ = additive; }
    bool isAdditiveBlending() const { return additiveBlending_; }
    // Sets z and has the parent re-sort its children.
    void setZOrder(int z);
    int getZOrder() const { return z_; }
    // Leaves the parent's list without being deleted, whatever the flags.
    void detachFromParent();
    // removeChild on every child, in list order.
    void removeAllChildren();
    Widget* getParent() const { return parent_; }
    Widget* getRoot();
    const std::string& getName() const { return name_; }
    // Every name from the root down to this widget, each followed by ".".
    std::string getPath() const;
    bool isLayoutDirty() const { return layoutDirty_; }
    void setLayoutDirty(bool dirty = true) { layoutDirty_ = dirty; }
    bool isConditionVisible() const { return !hiddenByCondition_; }
    bool isHidden() const { return hidden_; }
    bool isShown() const { return shown_; }
    Widget* getCapturedChild() const { return capturedChild_; }
    bool wasTouchUpForwarded() const { return touchUpForwarded_; }
    const std::vector<std::string>& getPreloadNames() const { return preloadNames_; }

    // Geometry helpers.
    void setXmlFrame(const ofRectangle& frame) { xmlFrame_ = frame; }
    void setScale(float scale);
    void setScale(const ofPoint& scale);
    const ofPoint& getScale() const { return transform_.getScale(); }
    float getScaleX() const { return transform_.getScale().x; }
    // A z of -1 makes the pivot automatic again (the centre of the frame).
    void setPivot(const ofPoint& pivot);
    const ofPoint& getPivot() const { return transform_.getPivot(); }
    void setRotation(const Angle& rotation) { transform_.setRotation(rotation); }
    const Angle& getRotation() const { return transform_.getRotation(); }
    // Local to parent coordinates.
    const Transform& getLocalMatrix() const { return transform_.getMatrix(); }
    // Local to root coordinates.
    Transform getWorldMatrix() const;
    Transform getWorldToLocalMatrix() const { return getWorldMatrix().inverse(); }
    // Applies the transform to the drawing matrix (pixel-scaled translations).
    void applyTransform();
    // By frame origins only (scale, rotation and pivot play no part).
    ofPoint convertPointTo(const Widget* other, const ofPoint& point) const;
    ofPoint convertPointFrom(const Widget* other, const ofPoint& point) const;
    // The nearest widget that is or contains both; null in different trees.
    static Widget* commonAncestor(const Widget* a, const Widget* b);
    // fitToChildren on the widget and, while it changes, on each ancestor.
    void fitToChildrenUpwards();
    void setAnchor(unsigned anchor) { anchor_ = anchor; }
    unsigned getAnchor() const { return anchor_; }
    void setHorizontalFlow(bool horizontal) { horizontalFlow_ = horizontal; }
    bool isHorizontalFlow() const { return horizontalFlow_; }

    // Clipping.
    int getClipMode() const { return clipMode_; }
    void setClipMode(int mode) { clipMode_ = mode; }
    void setClipRect(const ofRectangle& rect) { clipRect_ = rect; }
    // The clip rectangle in mode 3, the bounds otherwise.
    ofRectangle getClipRect() const;
    // Starts the clip of the clip mode (called by beginRender).
    void beginClip();

    // ---- layout files
    // Loads a layout file (relative to the aspect folder; a leading "/" names
    // the folder's root) into this widget. A name that leaves the folder loads nothing.
    void loadXmlFile(const std::string& path);
    // A new name is loaded by the next willAppear or preloadStep.
    void setXmlFile(const std::string& name);
    const std::string& getXmlFile() const { return xmlFile_; }
    void invalidateXml();
    void loadPendingXml();
    bool isXmlLoaded() const { return xmlLoaded_; }
    // A new widget of the class registered under the tag; null for an unknown
    // tag or a class that is not a widget.
    static Widget* createByTag(const std::string& tag);
    // The loader's caches: forwards to the layout document cache.
    static void clearXmlCache();

protected:
    // Whether a point in the parent's coordinates, made local, lies strictly
    // inside the bounds; `local` receives the local point.
    bool hitTest(const ofPoint& point, ofPoint& local) const;
    WidgetTransform& transform() { return transform_; }
    const WidgetTransform& transform() const { return transform_; }
    // Links an inner widget to this one as its parent without listing it as a
    // child: matrices, hit tests and paths go through this widget, while the
    // child walks (update, render, input) never see it. The caller owns it.
    void adoptInnerWidget(Widget* inner)
    {
        if (inner != nullptr && inner->parent_ == nullptr && inner != this)
            inner->parent_ = this;
    }
    // For subclasses that route a touch-up past their children.
    void setTouchUpForwarded(bool forwarded) { touchUpForwarded_ = forwarded; }

    // RAII marker of a walk over the children.
    class ChildPass {
    public:
        explicit ChildPass(Widget& widget) : widget_(widget) { ++widget_.passDepth_; }
        ~ChildPass()
        {
            if (--widget_.passDepth_ == 0)
                widget_.endChildPass();
        }
        ChildPass(const ChildPass&) = delete;
        ChildPass& operator=(const ChildPass&) = delete;

    private:
        Widget& widget_;
    };

private:
    // Offers input to the visible children, top-most first, until `offer`
    // returns true for one; with `capture` that child (when it is still a
    // child) becomes the captured one. Returns whether one accepted.
    template <class Offer>
    bool offerTopMost(bool capture, Offer offer)
    {
        ChildPass pass(*this);
        for (size_t i = children_.size(); i > 0; --i) {
            Widget* child = children_[i - 1];
            if (child == nullptr || !child->isVisible() || !offer(child))
                continue;
            // A child that left during its own handling is not captured.
            if (capture && child->parent_ == this)
                capturedChild_ = child;
            return true;
        }
        return false;
    }

    // Takes a child out of the list (at once, or by clearing its slot during a
    // walk); `dispose` deletes it after its disappear hooks.
    void unlinkChild(Widget* child, bool dispose);
    void endChildPass();
    void sortChildren();
    void readXmlAttributes(const std::string& xmlPath, const TiXmlElement* element);
    void createXmlChildren(const std::string& xmlPath, const TiXmlElement* element);

    bool touchUpForwarded_ = false;
    bool layoutDirty_ = true;
    bool markedForRemoval_ = false;
    Widget* parent_ = nullptr;
    Widget* capturedChild_ = nullptr;
    std::string name_;
    ofRectangle frame_;
    ofRectangle xmlFrame_;
    ofPoint xmlScale_{0.0f, 0.0f, 0.0f};
    ofRectangle bounds_;
    ChildList children_;
    std::vector<std::string> preloadNames_;
    bool hidden_ = false;
    bool hiddenByCondition_ = false;
    bool horizontalFlow_ = true;
    std::string xmlFile_;
    bool xmlLoaded_ = false;
    bool xmlPending_ = false;
    bool resourcesUnloaded_ = true;
    uint32_t color_ = 0xFFFFFFFFu;
    bool intermediate_ = false;
    bool shown_ = false;
    bool replaceable_ = false;
    WidgetTransform transform_;
    bool ownedByParent_ = false;
    int z_ = 0;
    bool additiveBlending_ = false;
    unsigned anchor_ = 0;
    std::string showIf_;
    ofRectangle clipRect_;
    int clipMode_ = kClipNone;

    // Deferred changes of the child list.
    int passDepth_ = 0;
    bool slotsCleared_ = false;
    bool sortPending_ = false;
    bool flushing_ = false;
    std::vector<WeakRef<Widget>> pendingDisposals_;

    // The blending that was active before beginRender switched to additive.
    bool additiveBefore_ = false;
};

// The value of the key in the widget's own properties, else in the nearest
// ancestor's that has it; empty when none has it or the widget is null.
std::string getPropertyUpwards(const Widget* widget, const std::string& key);
