/*
 * Checks configuration text byte by byte and line by line, with `isControl` as the shared test of
 * what no key or value may hold.
 */
#include "core/ConfigText.h"

bool ConfigText::isControl(char c)
{
    // Where char is signed, a UTF-8 byte such as 0xD0 would be negative and pass for a control;
    // the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
}

bool ConfigText::isFreeOfControls(const std::string& text, bool lineBreaks)
{
    for (char c : text) {
        if (lineBreaks && (c == '\n' || c == '\r'))
            continue;
        if (isControl(c))
            return false;
    }
    return true;
}

bool ConfigText::readsCleanly(const std::string& text)
{
    if (text.empty())
        return true;
    if (text.back() != '\n')
        return false;
    size_t start = 0;
    while (start < text.size()) {
        // Always found, because the text is known to end with a line feed.
        const size_t end = text.find('\n', start);
        // "key value": a key of at least one byte without white space, then one blank.
        size_t gap = start;
        while (gap < end && text[gap] != ' ' && text[gap] != '\t' && !isControl(text[gap]))
            ++gap;
        // "mana 5" passes and so does "mana " with an empty value; " 5", "mana" and a tab after
        // the key fail.
        if (gap == start || gap == end || text[gap] != ' ')
            return false;
        for (size_t i = gap + 1; i < end; ++i) {
            if (isControl(text[i]))
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool ConfigText::readsAsServerText(const std::string& text)
{
    return isFreeOfControls(text, true);
}

std::string ConfigText::withoutCutLine(const std::string& text)
{
    const size_t last = text.rfind('\n');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}
