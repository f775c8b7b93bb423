/*
 * Cuts, trims, quotes and converts text for the rest of the program. Numbers are read in two ways:
 * the list, point and rectangle readers cut the text and hand the pieces to ofToInt or ofToFloat
 * without reporting bad ones, while the strict readers share parseWhole and tell through ok
 * whether the whole text was a number. quoteField and splitFields are a pair, as are rectToString
 * and rectFromString, so a change to one side needs the same change on the other.
 */
#include "core/StringUtils.h"

#include "utils/ofUtils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

// A const object at namespace scope is local to its file by default; the extern declaration in the
// included header is what makes this one shared.
const std::string emptyString;

namespace string_utils_detail {

bool isWhite(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

// Pieces of `text` between the characters " ,;", empty ones dropped.
std::vector<std::string> numberPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    // The space is itself a delimiter here, so "1, 2;3" gives "1", "2", "3": the empty piece
    // between the comma and the space is dropped.
    splitString(pieces, text, " ,;", true);
    return pieces;
}

// strtol or strtoul over the whole text: ok when it stopped at the end (an empty
// text counts as used). Out-of-range values come back clamped.
template <typename T>
T parseWhole(const std::string& text, bool& ok, T (*read)(const char*, char**, int), int base)
{
    char* end = nullptr;
    T value = read(text.c_str(), &end, base);
    // "12x" stops at offset 2 of 3, so ok is false although 12 is still returned. Spaces after the
    // number also make it false, while strtol and strtoul skip those before it.
    ok = text.empty() || end == text.c_str() + text.size();
    return value;
}

} // namespace string_utils_detail

std::string trimString(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && string_utils_detail::isWhite(static_cast<unsigned char>(text[begin])))
        ++begin;
    size_t end = text.size();
    // The bound is begin, not 0: for a text of white space only both indexes meet at the end and
    // the result is empty.
    while (end > begin && string_utils_detail::isWhite(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

void trimLeft(std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && string_utils_detail::isBlank(static_cast<unsigned char>(text[begin])))
        ++begin;
    // When the loop ran to the end the text is all blanks, and it stays unchanged; splitString
    // inherits this.
    if (begin < text.size())
        text.erase(0, begin);
}

void trimRight(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && string_utils_detail::isBlank(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (end > 0)
        text.erase(end);
}

void splitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters,
                 bool skipEmpty)
{
    out.clear();
    size_t start = 0;
    while (true) {
        size_t cut = text.find_first_of(delimiters, start);
        // After a delimiter at the very end start equals the size, which substr accepts, so "a,"
        // gives "a" and an empty piece. An empty text likewise gives one empty piece unless
        // skipEmpty is set.
        std::string piece = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        trimLeft(piece);
        trimRight(piece);
        // A piece of blanks only is not empty after trimming, so "a, ,b" cut at "," keeps its
        // middle piece even with skipEmpty.
        if (!piece.empty() || !skipEmpty)
            out.push_back(std::move(piece));
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
}

std::string quoteField(const std::string& text)
{
    // An empty field must be quoted or it would vanish between two spaces, and "#" because
    // splitFields would take it for a comment at the start of a field.
    if (!text.empty() && text.find_first_of(" \t\n\r\"\\#") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

bool splitFields(const std::string& line, std::vector<std::string>& out, std::string& error)
{
    out.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // Tested only where a field begins, so a#b stays one field while a #b ends after a.
        if (i >= n || line[i] == '#')
            return true;
        std::string field;
        // Quoted and plain parts may follow each other within one field: ab"c d"e is read as the
        // single field abc de.
        while (i < n && line[i] != ' ' && line[i] != '\t') {
            if (line[i] != '"') {
                field += line[i++];
                continue;
            }
            // The position of the opening quote is kept for the error message, which counts
            // columns from 1.
            size_t open = i++;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The backslash is dropped only before a quote or another backslash. In "a\tb" it
                // stays, followed by the letter t.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                field += c;
            }
            if (!closed) {
                error = "the quote at column " + std::to_string(open + 1) + " is not closed";
                // The fields gathered so far are dropped, so a caller never gets part of a failed
                // line.
                out.clear();
                return false;
            }
        }
        // Pushed without a test for emptiness, so a pair of quotes with nothing inside counts as
        // an empty field.
        out.push_back(std::move(field));
    }
}

bool parseIntList(const std::string& text, int* array, int n)
{
    // This must come before the cast of n below, where a negative count would turn into a huge
    // one.
    if (array == nullptr || n <= 0)
        return true;
    std::vector<std::string> pieces = string_utils_detail::numberPieces(text);
    // A short list sets only what it has: "5,7" with n = 4 changes array[0] and array[1], so
    // callers can put defaults in the array first.
    for (size_t i = 0; i < pieces.size() && i < static_cast<size_t>(n); ++i)
        array[i] = ofToInt(pieces[i]);
    return true;
}

bool parseFloatList(const std::string& text, float* array, int n)
{
    if (array == nullptr || n <= 0)
        return true;
    std::vector<std::string> pieces = string_utils_detail::numberPieces(text);
    for (size_t i = 0; i < pieces.size() && i < static_cast<size_t>(n); ++i)
        array[i] = ofToFloat(pieces[i]);
    return true;
}

bool parseFloatVector(const std::string& text, std::vector<float>& out)
{
    // Unlike splitString this does not empty out first, so repeated calls collect into one vector.
    for (const std::string& piece : string_utils_detail::numberPieces(text))
        out.push_back(ofToFloat(piece));
    return true;
}

long parseLong(const std::string& text, bool& ok)
{
    return string_utils_detail::parseWhole(text, ok, std::strtol, 10);
}

unsigned long parseULong(const std::string& text, bool& ok)
{
    return string_utils_detail::parseWhole(text, ok, std::strtoul, 10);
}

unsigned long parseHex(const std::string& text, bool& ok)
{
    return string_utils_detail::parseWhole(text, ok, std::strtoul, 16);
}

unsigned int parseHexUInt(const std::string& text, unsigned int def)
{
    bool ok = false;
    unsigned long value = parseHex(text, ok);
    if (!ok)
        return def;
    // Matters where unsigned long has 64 bits: "1FFFFFFFF" is cut to 0xFFFFFFFF instead of losing
    // its upper bits. With 32 bits strtoul has already clamped.
    return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
}

bool parseBool(const std::string& text, bool& ok)
{
    // The result is meaningful only together with ok: "2x" returns true with ok false, since the
    // leading 2 was read.
    return parseULong(text, ok) != 0;
}

std::pair<long, long> parseLongPair(const std::string& text, bool& ok)
{
    std::pair<long, long> result(0, 0);
    const char* start = text.c_str();
    char* end = nullptr;
    result.first = std::strtol(start, &end, 10);
    // strtol leaves end at the start when it finds no number, which tells a missing number from a
    // real 0.
    if (end == start) {
        ok = false;
        return result;
    }
    start = end;
    result.second = std::strtol(start, &end, 10);
    // "7" gives (7, 0) with ok false. Text after the second number is not checked, so "3 4 x" is
    // accepted as (3, 4).
    ok = end != start;
    return result;
}

int compareNoCase(const std::string& a, const std::string& b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 0x7F may have.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    // All shared characters matched, so the shorter text sorts first: "ab" comes before "ABC".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string longToString(long value)
{
    return fmt::format("{}", value);
}

std::string uintToString(unsigned int value)
{
    return fmt::format("{}", value);
}

std::string longPairToString(const std::pair<long, long>& value)
{
    return fmt::format("{} {}", value.first, value.second);
}

std::string ulongToString(unsigned long value, int minDigits)
{
    if (minDigits <= 0)
        return fmt::format("{}", value);
    // The inner braces take the width from minDigits: 7 with 3 digits gives "007", while 1234
    // stays "1234".
    return fmt::format("{:0{}}", value, minDigits);
}

std::string toUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string toLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string urlEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, so a UTF-8 character becomes one escape per byte: é is written %C3%A9,
    // and a space %20.
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

ofPoint pointFromString(const std::string& text)
{
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        float v = ofToFloat(text);
        return ofPoint(v, v, 0.0f);
    }
    return ofPoint(ofToFloat(text.substr(0, comma)), ofToFloat(text.substr(comma + 1)), 0.0f);
}

ofRectangle rectFromString(const std::string& text)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    size_t start = 0;
    // Stops at the last comma found and leaves the zeros set above: "10,20" gives x 10, y 20 and
    // no size. A fifth number is ignored.
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        values[i] = ofToFloat(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ofRectangle(values[0], values[1], values[2], values[3]);
}

std::string rectToString(const ofRectangle& rect)
{
    return fmt::format("{:.7f},{:.7f},{:.7f},{:.7f}", rect.x, rect.y, rect.width, rect.height);
}

std::string dumpQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Only the backslash is added here; the character itself follows through the else branch
        // below.
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '"';
    return out;
}

void appendJsonQuoted(std::string& out, std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char byte : text) {
        // Without the unsigned form, UTF-8 bytes would be negative where char is signed, pass the
        // test for control characters below and be escaped.
        const unsigned char c = static_cast<unsigned char>(byte);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += byte;
            }
        }
    }
    out += '"';
}

std::string jsonQuoted(std::string_view text)
{
    std::string out;
    appendJsonQuoted(out, text);
    return out;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The letters continue after 9, so 'b' gives 1 + 10 = 11.
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
