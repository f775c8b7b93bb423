/*
 * Draws one element through an ElementWidget that the sprite creates, owns and replaces whenever
 * its entry changes. The entry is only pointed at and is not deleted here. Every path that uses
 * the widget first checks for null, because a sprite without an entry has none. Drawing and
 * measuring both start from the widget's bounds, while update() drives the base class, the game's
 * timers and the widget from the same time step.
 */
#include "minigames/RenderedTetrisElement.h"

#include "core/JTime.h"
#include "core/Rounding.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "minigames/ElementEntry.h"
#include "screens/ElementWidget.h"

#include <cstdlib>

RenderedTetrisElement::RenderedTetrisElement(ElementEntry* entry) : entry_(entry)
{
    makeWidget();
}

RenderedTetrisElement::~RenderedTetrisElement()
{
    delete widget_;
    widget_ = nullptr;
    timers.clear();
}

// Relies on widget_ being null or already deleted, since it overwrites the pointer. The remembered
// nameWidth_ is applied here, which is how a width set earlier reaches a later element's widget.
void RenderedTetrisElement::makeWidget()
{
    if (entry_ == nullptr)
        return;
    widget_ = new ElementWidget();
    widget_->setElementName(entry_->name());
    applyBorderStyle(widget_, 2);
    widget_->setOneLineCaption(nameWidth_);
    widget_->willAppear();
}

void RenderedTetrisElement::setNameWidth(float width)
{
    nameWidth_ = width;
    if (widget_ == nullptr)
        return;
    widget_->setOneLineCaption(width);
    widget_->refresh();
}

void RenderedTetrisElement::setEntry(ElementEntry* entry)
{
    delete widget_;
    // Cleared before makeWidget(), which returns early for a null entry and would otherwise leave
    // a pointer to the deleted widget.
    widget_ = nullptr;
    entry_ = entry;
    makeWidget();
}

const std::string& RenderedTetrisElement::getElementName() const
{
    // A static string, so the returned reference stays valid when there is no entry.
    static const std::string none;
    return entry_ != nullptr ? entry_->name() : none;
}

bool RenderedTetrisElement::getPlaces(ofRectangle& tile, ofRectangle& caption, std::string& lines) const
{
    tile = caption = ofRectangle();
    lines.clear();
    if (widget_ == nullptr)
        return false;
    const ofRectangle bounds = widget_->getBounds();
    const float w = bounds.width * getScaleX(), h = bounds.height * getScaleY();
    // The position is the centre, so half the scaled size is taken off: bounds 64 wide at scale
    // 0.5 and x 100 give a width of 32 and a left edge of 84.
    tile = ofRectangle(getPosition().x - w / 2.0f, getPosition().y - h / 2.0f, w, h);
    if (widget_->isShowName() && widget_->getCaptionBlock(caption)) {
        caption = ofRectangle(caption.x * getScaleX(), caption.y * getScaleY(), caption.width * getScaleX(),
                              caption.height * getScaleY());
        lines = widget_->describeCaptionLines();
    }
    return true;
}

int RenderedTetrisElement::getWidth() const
{
    return widget_ != nullptr ? truncToInt(widget_->getBounds().width) : 0;
}

int RenderedTetrisElement::getHeight() const
{
    return widget_ != nullptr ? truncToInt(widget_->getBounds().height) : 0;
}

void RenderedTetrisElement::drawPart(Part part)
{
    part_ = part;
    draw();
    // Back to Whole, so that a later plain draw() is not limited to the tile.
    part_ = Part::Whole;
}

void RenderedTetrisElement::drawSelf()
{
    if (widget_ == nullptr)
        return;
    ofPushTint(truncToInt(color_.r), truncToInt(color_.g), truncToInt(color_.b), truncToInt(color_.a));
    ofPushMatrix();
    const ofRectangle bounds = widget_->getBounds();
    // Shifts by half the unscaled size, so the widget's middle falls on the node's origin.
    ScreenScaler::instance().translate(-bounds.width / 2.0f, -bounds.height / 2.0f, 0.0f);
    const bool named = widget_->isShowName();
    switch (part_) {
    case Part::Whole:
        widget_->draw();
        break;
    case Part::Tile:
        widget_->setShowName(false);
        widget_->draw();
        // Restores the earlier setting rather than true, so a name that was already hidden stays
        // hidden.
        widget_->setShowName(named);
        break;
    }
    ofPopMatrix();
    ofPopTint();
}

void RenderedTetrisElement::update(float dt)
{
    graphic::RenderedImage::update(dt);
    // May end a little below 0: 0.1 left and a step of 0.25 give -0.15, which isBusy() reads as
    // not busy and later updates leave alone.
    if (busyTime > 0.0f)
        busyTime -= dt;
    for (auto& timer : timers)
        timer.second += dt;
    if (widget_ != nullptr)
        widget_->update(JTime::fromSeconds(dt));
}

void RenderedTetrisElement::completeEffectors()
{
    graphic::RenderedImage::completeEffectors();
}

int RenderedTetrisElement::getLevel(int fallback) const
{
    auto* self = const_cast<RenderedTetrisElement*>(this);
    if (!self->hasProperty(kLevelProperty))
        return fallback;
    // Text that does not start with a number reads as 0; the fallback is for an absent property
    // only.
    return std::atoi(self->getProperty(kLevelProperty).c_str());
}

void RenderedTetrisElement::setLevel(int level)
{
    addProperty(kLevelProperty, std::to_string(level));
}
