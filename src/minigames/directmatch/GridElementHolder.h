#pragma once

namespace zo_directmatch {

class RenderedMatch2Element;

// One cell of a grid: the tile resting or falling there, or null. The holder
// never owns the tile.
struct GridElementHolder {
    RenderedMatch2Element* sprite = nullptr;
};

} // namespace zo_directmatch
