#pragma once

#include <cstdint>

// The frames and decorations drawn around an element picture. 0 and 1 name
// no style.
enum class ElementBorderStyle : int32_t {
    Solid = 2,        // an ordinary element
    NoPair = 3,       // no remaining pair, while that marking is on
    Final = 4,        // a final element, while that marking is on
    Ghost = 5,        // still a ghost (locked)
    Dublicate = 6,    // set by screens for duplicate entries
    Transparency = 7, // no frame, laid out like Solid
    Shadow = 8,       // drawn under the frame
    SelectBorder = 9, // drawn while the widget is selected
    Substrate = 10,   // drawn first
    Overflow = 11,    // drawn over picture and caption
};
