#pragma once

#include <string>

// A package save of about 20 KB: one XML element line per opened element,
// their ids depending on `index` so that no two saves are alike.
inline std::string twentyKilobyteSave(int index)
{
    std::string text = "<save id=\"" + std::to_string(index) + "\">\n";
    for (int i = 0; text.size() < 20 * 1024 - 16; ++i)
        text += "  <element id=\"" + std::to_string(i * 37 + index) + "\" opened=\"1\"/>\n";
    text += "</save>\n";
    return text;
}
