/*
 * Builds filtered copies of strings in one pass, leaving the input as it was.
 */
#include "resources/TextEscapes.h"

std::string removeBarCharacters(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != '|')
            result += c;
    }
    return result;
}

std::string expandNewlineEscapes(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check keeps a backslash at the very end as it is; one before any character
        // other than n is copied too.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
