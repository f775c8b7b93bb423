#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphic {

class Graphic;

// An ordered list of owned nodes. A node removed with deletion, or still in
// the list when the container is cleared or destroyed, is deleted.
class GraphicsContainer {
public:
    GraphicsContainer() = default;
    virtual ~GraphicsContainer();
    GraphicsContainer(const GraphicsContainer&) = delete;
    GraphicsContainer& operator=(const GraphicsContainer&) = delete;

    // Takes ownership.
    void add(Graphic* graphic);
    // Replaces `out` with the nodes whose property `key` is exactly `value`.
    void findByProperty(std::vector<Graphic*>& out, int32_t key, const std::string& value) const;
    // Takes the first occurrence out, deleting it when asked; a pointer not in
    // the list changes nothing.
    void remove(Graphic* graphic, bool destroy);
    // Updates each node in order; a node with property 0 whose effectors have
    // all finished is deleted at once, and the one moving into its place is
    // handled in the same pass.
    void update(float dt);
    void clear();

    const std::vector<Graphic*>& graphics() const { return graphics_; }

private:
    std::vector<Graphic*> graphics_;
};

// True when left <= x < left + width × x-scale and top <= y < top + height ×
// y-scale for the node's top-left corner and content size.
bool graphicContainsPoint(const Graphic* graphic, int32_t x, int32_t y);

} // namespace graphic
