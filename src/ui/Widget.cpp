/*
 * Keeps the widget tree consistent while it is being walked, and passes appearance, preloading,
 * updates and keys down it. A walk that may change the list opens a ChildPass; while one is open,
 * unlinkChild only clears the slot and addChild postpones sorting, and endChildPass settles both
 * when the outermost walk ends. Loops in such walks therefore go by index, re-read the size and
 * skip null slots. Resource loading hangs on one flag, resourcesUnloaded_, shared by willAppear,
 * didDisappear and preloadStep.
 */
#include "ui/Widget.h"

#include "core/ConditionParser.h"
#include "ui/JButton.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <algorithm>

Widget::Widget() = default;

Widget::Widget(const std::string& name) : name_(name) {}

Widget::~Widget()
{
    endLiveness();
    // Unlinking without disposal keeps the parent from deleting an object whose destructor is
    // already running.
    if (parent_ != nullptr)
        parent_->unlinkChild(this, false);
    removeAllChildren();
}

// ---------------------------------------------------------------- the child list

void Widget::addChild(Widget* child, int z, bool sort)
{
    if (child != nullptr && child->parent_ == nullptr && child != this) {
        children_.push_back(child);
        child->z_ = z;
        child->parent_ = this;
        layoutDirty_ = true;
    }
    if (sort) {
        // A sort now would move children under the running index loop and dereference cleared
        // slots.
        if (passDepth_ > 0)
            sortPending_ = true;
        else
            sortChildren();
    }
}

void Widget::removeChild(Widget* child)
{
    if (child == nullptr || child->parent_ != this)
        return;
    unlinkChild(child, child->ownedByParent_ || child->markedForRemoval_);
}

void Widget::unlinkChild(Widget* child, bool dispose)
{
    auto slot = std::find(children_.begin(), children_.end(), child);
    if (slot == children_.end())
        return;
    child->parent_ = nullptr;
    if (capturedChild_ == child)
        capturedChild_ = nullptr;
    layoutDirty_ = true;
    if (passDepth_ > 0) {
        *slot = nullptr;
        slotsCleared_ = true;
        if (dispose)
            pendingDisposals_.emplace_back(child);
        return;
    }
    children_.erase(slot);
    if (dispose) {
        // The hooks run here because virtual calls made from the base destructor would no longer
        // reach the subclass. The child already has no parent at this point.
        child->willDisappear();
        child->didDisappear();
        delete child;
    }
}

void Widget::endChildPass()
{
    // Compaction comes before sorting, since the comparison dereferences the slots.
    if (slotsCleared_) {
        children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
        slotsCleared_ = false;
    }
    if (sortPending_) {
        sortPending_ = false;
        sortChildren();
    }
    // A hook below can open and end another walk on this widget. That nested call returns here,
    // and the loop already running picks up what was queued, because it re-reads the size.
    if (flushing_ || pendingDisposals_.empty())
        return;
    // The hooks may remove more children; they are appended and handled here.
    flushing_ = true;
    for (size_t i = 0; i < pendingDisposals_.size(); ++i) {
        Widget* child = pendingDisposals_[i].get();
        // Destroyed meanwhile, or adopted again by someone: not ours to delete.
        if (child == nullptr || child->parent_ != nullptr)
            continue;
        child->willDisappear();
        child->didDisappear();
        delete child;
    }
    pendingDisposals_.clear();
    flushing_ = false;
}

void Widget::sortChildren()
{
    std::stable_sort(children_.begin(), children_.end(), [](const Widget* a, const Widget* b) {
        return static_cast<int32_t>(a->z_) < static_cast<int32_t>(b->z_);
    });
}

void Widget::setZOrder(int z)
{
    z_ = z;
    if (parent_ != nullptr)
        parent_->addChild(nullptr, 0, true);
}

void Widget::detachFromParent()
{
    if (parent_ != nullptr)
        parent_->unlinkChild(this, false);
}

void Widget::removeAllChildren()
{
    // With the walk open, slots are cleared instead of erased, so indices stay valid; otherwise
    // each erase would shift the next child into the index just passed.
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] != nullptr)
            removeChild(children_[i]);
    }
}

void Widget::removeMarkedChildren()
{
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        if (child != nullptr && child->markedForRemoval_)
            removeChild(child);
    }
}

Widget* Widget::getRoot()
{
    Widget* widget = this;
    while (widget->parent_ != nullptr)
        widget = widget->parent_;
    return widget;
}

std::string Widget::getPath() const
{
    std::vector<const Widget*> chain;
    for (const Widget* widget = this; widget != nullptr; widget = widget->parent_)
        chain.push_back(widget);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->name_;
        path += '.';
    }
    return path;
}

Widget* Widget::findChild(const std::string& name, bool recursive)
{
    for (Widget* child : children_) {
        if (child != nullptr && child->name_ == name)
            return child;
    }
    if (!recursive)
        return nullptr;
    // Reached only when no direct child matches, so a direct child late in the list wins over a
    // deeper match under an earlier one.
    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        if (child == nullptr)
            continue;
        if (Widget* found = child->findChild(name, true))
            return found;
    }
    return nullptr;
}

void Widget::setButtonDelegate(JButtonDelegate* delegate, bool recursive)
{
    for (size_t i = 0; i < children_.size(); ++i) {
        Widget* child = children_[i];
        if (child == nullptr)
            continue;
        if (auto* button = dynamic_cast<JButton*>(child))
            button->setDelegate(delegate);
        if (recursive)
            child->setButtonDelegate(delegate, true);
    }
}

std::string getPropertyUpwards(const Widget* widget, const std::string& key)
{
    for (; widget != nullptr; widget = widget->getParent()) {
        // A key present with an empty value also ends the search, and the caller cannot tell it
        // from an absent key.
        if (widget->has(key))
            return widget->getString(key);
    }
    return std::string();
}

// ---------------------------------------------------------------- life cycle

void Widget::willAppear()
{
    shown_ = false;
    // The pending XML comes first because it may bring the children walked below.
    loadPendingXml();
    if (resourcesUnloaded_) {
        loadResources(false);
        resourcesUnloaded_ = false;
    }
    {
        ChildPass pass(*this);
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->willAppear();
        }
    }
    capturedChild_ = nullptr;
    if (!showIf_.empty())
        setConditionVisible(evaluateShowIf());
    // Only a frame with both sides 0 is sized from its children; 0 by 20 is kept. The children
    // have appeared by now and had their own chance to be fitted.
    if (frame_.width == 0.0f && frame_.height == 0.0f)
        fitToChildren(false);
}

void Widget::didAppear()
{
    shown_ = true;
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (Widget* child = children_[i])
            child->didAppear();
    }
}

void Widget::willDisappear()
{
    {
        ChildPass pass(*this);
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->willDisappear();
        }
    }
    shown_ = false;
}

void Widget::didDisappear()
{
    {
        ChildPass pass(*this);
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->didDisappear();
        }
    }
    // The flag starts true and is set again here, so repeated calls unload only once and the next
    // willAppear loads again.
    if (!resourcesUnloaded_) {
        resourcesUnloaded_ = true;
        unloadResources();
    }
}

void Widget::preloadStep(PreloadStack& stack, bool async)
{
    loadPendingXml();
    if (resourcesUnloaded_) {
        loadResources(async);
        // After an async load the flag stays true, so willAppear still calls loadResources(false);
        // after a synchronous load it does not.
        resourcesUnloaded_ = async;
    }
    // The stack is taken from its back, so children A, B, C go on as C, B, A, and A is handled
    // first, with its own subtree before B.
    for (size_t i = children_.size(); i > 0; --i) {
        if (Widget* child = children_[i - 1])
            stack.emplace_back(child);
    }
}

void Widget::loadResources(bool) {}

void Widget::unloadResources() {}

void Widget::update(JTime elapsed)
{
    {
        ChildPass pass(*this);
        for (size_t i = 0; i < children_.size(); ++i) {
            if (Widget* child = children_[i])
                child->update(elapsed);
        }
    }
    // This waits until the walk above has closed. Removing a child marks the layout dirty, so the
    // rest are arranged in the same update.
    removeMarkedChildren();
    if (layoutDirty_) {
        arrangeChildren();
        layoutDirty_ = false;
    }
}

void Widget::keyPressed(int key)
{
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (Widget* child = children_[i])
            child->keyPressed(key);
    }
}

void Widget::keyReleased(int key)
{
    ChildPass pass(*this);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (Widget* child = children_[i])
            child->keyReleased(key);
    }
}

// ---------------------------------------------------------------- colour and conditions

void Widget::setAlpha(float alpha)
{
    uint32_t byte = 0;
    // NaN fails this test and gives 0 like a negative value. An alpha of 0.5 gives 127.5, cut to
    // 127, which getAlpha returns as about 0.498.
    if (alpha >= 0.0f)
        byte = static_cast<uint32_t>(std::min(alpha, 1.0f) * 255.0f);
    color_ = (color_ & 0x00FFFFFFu) | (byte << 24);
}

float Widget::getAlpha() const
{
    return static_cast<float>(color_ >> 24) / 255.0f;
}

bool Widget::evaluateShowIf()
{
    if (showIf_.empty())
        return true;
    WidgetXmlSymbolResolver resolver(this);
    ConditionParser parser(&resolver);
    return parser.evaluate(showIf_);
}

void Widget::describe(std::string&) const {}

void Widget::addMotions(WidgetMotions&) const {}
