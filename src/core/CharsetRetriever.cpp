#include "core/CharsetRetriever.h"

namespace charset_retriever_detail {

// The length of a UTF-8 character from its first byte; stray bytes count as one.
size_t utf8Length(unsigned char first)
{
    if (first < 0x80)
        return 1;
    if (first >= 0xC0 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF7)
        return 4;
    if (first >= 0xF8 && first <= 0xFB)
        return 5;
    if (first == 0xFC)
        return 6;
    return 1;
}

} // namespace charset_retriever_detail

void CharsetRetriever::addText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t length = charset_retriever_detail::utf8Length(static_cast<unsigned char>(text[i]));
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
