/*
 * Keeps raw pointers to graphics in the order they were added and frees them by hand. Null is
 * refused on entry, so the loops use the pointers without testing them. The point test at the end
 * works on a single graphic and does not touch the list.
 */
#include "graphics/graphic/GraphicsContainer.h"

#include "graphics/graphic/Graphic.h"

#include <algorithm>

namespace graphic {

GraphicsContainer::~GraphicsContainer()
{
    clear();
}

void GraphicsContainer::add(Graphic* graphic)
{
    if (graphic != nullptr)
        graphics_.push_back(graphic);
}

void GraphicsContainer::findByProperty(std::vector<Graphic*>& out, int32_t key, const std::string& value) const
{
    out.clear();
    for (Graphic* graphic : graphics_) {
        // Asking hasProperty first keeps a node without the key from matching when the wanted
        // value is empty.
        if (graphic->hasProperty(key) && graphic->getProperty(key) == value)
            out.push_back(graphic);
    }
}

void GraphicsContainer::remove(Graphic* graphic, bool destroy)
{
    auto it = std::find(graphics_.begin(), graphics_.end(), graphic);
    if (it == graphics_.end())
        return;
    graphics_.erase(it);
    if (destroy)
        delete graphic;
}

void GraphicsContainer::update(float dt)
{
    // An index is used because erasing shifts the rest down: with the second of three nodes
    // deleted at i = 1, the third is now at 1, so i must not advance.
    size_t i = 0;
    while (i < graphics_.size()) {
        Graphic* graphic = graphics_[i];
        graphic->update(dt);
        if (graphic->effectorsFinished() && graphic->hasProperty(0)) {
            graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(i));
            delete graphic;
        } else {
            ++i;
        }
    }
}

void GraphicsContainer::clear()
{
    std::vector<Graphic*> graphics;
    // The member list is emptied before any delete, so a destructor that looks back here finds no
    // half-deleted nodes.
    graphics.swap(graphics_);
    for (Graphic* graphic : graphics)
        delete graphic;
}

bool graphicContainsPoint(const Graphic* graphic, int32_t x, int32_t y)
{
    if (graphic == nullptr)
        return false;
    const float left = graphic->getCorner().x;
    const float top = graphic->getCorner().y;
    const float width = static_cast<float>(graphic->getWidth()) * graphic->getScaleX();
    const float height = static_cast<float>(graphic->getHeight()) * graphic->getScaleY();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The right and bottom edges are outside: corner 10, width 20 and scale 0.5 accept x from 10
    // to 19. A zero or negative scale contains no point.
    return left <= fx && fx < left + width && top <= fy && fy < top + height;
}

} // namespace graphic
