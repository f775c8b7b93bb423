#pragma once

#include <string>
#include <vector>

class PngImage;

// Reading a private X server (XvfbServer) from outside the program under test,
// as the screen shows it: what a window's children (another program's, such
// as a web engine's) draw over it is included, which the program's own GL
// screenshot cannot see.
namespace x_window {

// The id of the shown top-level window with the title on the display; 0 for none.
unsigned long find(const std::string& display, const std::string& title);
// The window's pixels, its children included, as RGBA; false when it cannot be read.
bool grab(const std::string& display, unsigned long window, PngImage& image);
// The titles of the shown top-level windows on the display ("" for one without).
std::vector<std::string> shownTopLevels(const std::string& display);
} // namespace x_window
