/*
 * Cuts texts into UTF-8 characters by their first byte and gathers them in an ordered set, which
 * drops repeats and fixes the output order.
 */
#include "core/CharsetRetriever.h"

#include "core/Utf8.h"

void CharsetRetriever::addText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t length = static_cast<size_t>(utf8CharLength(static_cast<unsigned char>(text[i])));
        characters_.insert(text.substr(i, length));
        i += length;
    }
}

std::string CharsetRetriever::toString() const
{
    std::string out;
    for (const std::string& character : characters_)
        out += character;
    return out;
}
