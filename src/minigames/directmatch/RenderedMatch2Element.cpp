/*
 * Draws one element of the field through a widget that it creates for its entry and deletes
 * itself. The entry is borrowed and must stay valid while the tile holds it, and the widget is
 * rebuilt whenever the entry is replaced. Without an entry there is no widget, and the size,
 * drawing and update code checks for that.
 */
#include "minigames/directmatch/RenderedMatch2Element.h"

#include "core/JTime.h"
#include "core/Rounding.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"
#include "minigames/directmatch/MatchElement.h"
#include "screens/ElementWidget.h"

namespace zo_directmatch {

RenderedMatch2Element::RenderedMatch2Element(MatchElement* entry) : entry_(entry)
{
    makeWidget();
}

RenderedMatch2Element::~RenderedMatch2Element()
{
    delete widget_;
    widget_ = nullptr;
}

// Overwrites widget_ without freeing it, so an old widget has to be deleted first, as setElement
// does.
void RenderedMatch2Element::makeWidget()
{
    if (entry_ == nullptr)
        return;
    widget_ = new ElementWidget();
    widget_->setElementName(entry_->name);
    // A plain tile: no caption under it, the mini-games' border.
    widget_->setShowName(false);
    applyBorderStyle(widget_, 2);
    widget_->willAppear();
}

void RenderedMatch2Element::setElement(MatchElement* entry)
{
    entry_ = entry;
    delete widget_;
    widget_ = nullptr;
    makeWidget();
}

const std::string& RenderedMatch2Element::getElementName() const
{
    // A static empty string, because the returned reference has to outlive the call.
    static const std::string none;
    return entry_ != nullptr ? entry_->name : none;
}

int RenderedMatch2Element::getWidth() const
{
    return widget_ != nullptr ? truncToInt(widget_->getBounds().width) : 0;
}

int RenderedMatch2Element::getHeight() const
{
    return widget_ != nullptr ? truncToInt(widget_->getBounds().height) : 0;
}

void RenderedMatch2Element::drawSelf()
{
    // Returning before the pushes keeps the tint and matrix stacks balanced.
    if (widget_ == nullptr)
        return;
    ofPushTint(truncToInt(color_.r), truncToInt(color_.g), truncToInt(color_.b), truncToInt(color_.a));
    ofPushMatrix();
    // The widget is square: half its width moves it onto the node's origin.
    const float half = widget_->getBounds().width / 2.0f;
    ScreenScaler::instance().translate(-half, -half, 0.0f);
    widget_->draw();
    ofPopMatrix();
    ofPopTint();
}

void RenderedMatch2Element::update(float dt)
{
    graphic::RenderedImage::update(dt);
    if (widget_ != nullptr)
        widget_->update(JTime::fromSeconds(dt));
}

} // namespace zo_directmatch
