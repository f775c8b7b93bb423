// Feeds layered figure descriptions to readFigureDescription, with and without
// a colour map.
#include "addons/ofxXmlSettings.h"
#include "resources/FigureDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ofxXmlSettings xml;
    xml.loadFromBuffer(std::string(reinterpret_cast<const char*>(data), size));
    FigureColours colours;
    const FigureDescription withColours = readFigureDescription(xml, &colours);
    // Reading must leave the XML at the level it started from, or the second read below would
    // begin inside a nested tag.
    if (xml.getPushLevel() != 0)
        std::abort();
    const FigureDescription plain = readFigureDescription(xml);
    // Asking for colours may not change how many entries the description has.
    if (plain.size() != withColours.size())
        std::abort();
    return 0;
}
