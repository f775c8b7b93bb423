/*
 * Turns an HTML mail body into plain text and builds a "mailto:" link from a recipient, subject
 * and body, beside a keyed exclusive-or over bytes. htmlToText walks the markup once, handing
 * entities to decodeEntity and the link tags to attribute, which decodes entities inside quoted
 * values too. mailtoLink encodes subject and body but copies the recipient as it stands, so
 * isPlainAddress has to be asked before it. The functions share no state.
 */
#include "platform/host/HostMail.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Changes ASCII letters alone and keeps one byte for one byte, so offsets in a lowered copy also
// fit the original text.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void appendUtf8(std::string& out, uint32_t code)
{
    // Zero, surrogates and values above 0x10ffff become U+FFFD, so a numeric entity puts neither a
    // NUL nor invalid UTF-8 into the text.
    if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        out += "\xef\xbf\xbd";
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        // For example 0x20ac gives the bytes e2 82 ac.
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Decodes the entity starting at `text[at]` ('&'); returns the characters it
// used (0 when it is not an entity, so the '&' stays as it is).
size_t decodeEntity(const std::string& text, size_t at, std::string& out)
{
    size_t end = text.find(';', at);
    // A name has at most nine characters, so a plain '&' with a ';' far behind it stays text.
    if (end == std::string::npos || end - at > 10)
        return 0;
    std::string name = text.substr(at + 1, end - at - 1);
    static const struct { const char* name; const char* text; } kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xc2\xa0"},
    };
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            out += entity.text;
            return end - at + 1;
        }
    }
    if (name.size() >= 2 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return 0;
        // The length limit leaves at most eight decimal or seven hex digits, so the value fits 32
        // bits.
        appendUtf8(out, static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10)));
        return end - at + 1;
    }
    return 0;
}

// The value of the tag's attribute (quoted or bare); "" when absent.
std::string attribute(const std::string& tag, const std::string& name)
{
    // The search runs on the lowered copy while the value is cut from the tag itself, which keeps
    // the case of a link. The name must be passed in lower case.
    std::string low;
    for (char c : tag)
        low += lower(c);
    size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        // A blank before the name and '=' after it are required, so "data-href" is not taken for
        // "href".
        bool starts = at > 0 && (low[at - 1] == ' ' || low[at - 1] == '\t' || low[at - 1] == '\n');
        size_t eq = low.find_first_not_of(" \t\r\n", at + name.size());
        if (!starts || eq == std::string::npos || low[eq] != '=') {
            at += name.size();
            continue;
        }
        size_t value = low.find_first_not_of(" \t\r\n", eq + 1);
        if (value == std::string::npos)
            return std::string();
        if (tag[value] == '"' || tag[value] == '\'') {
            size_t close = tag.find(tag[value], value + 1);
            // Without a closing quote the value runs to the end of the tag.
            std::string raw = tag.substr(value + 1, close == std::string::npos ? std::string::npos : close - value - 1);
            std::string decoded;
            for (size_t i = 0; i < raw.size(); ++i) {
                size_t used = raw[i] == '&' ? decodeEntity(raw, i, decoded) : 0;
                if (used == 0)
                    decoded += raw[i];
                else
                    i += used - 1;
            }
            return decoded;
        }
        size_t close = tag.find_first_of(" \t\r\n>", value);
        return tag.substr(value, close == std::string::npos ? std::string::npos : close - value);
    }
    return std::string();
}

void trimTrailingBreaks(std::string& text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
}

} // namespace

namespace HostMail {

std::string htmlToText(const std::string& html)
{
    std::string out;
    std::string pendingHref;
    bool inLink = false;
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            // A '<' with no '>' after it ends the conversion; the text gathered so far is still
            // returned.
            size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            std::string tag = html.substr(i + 1, end - i - 1);
            i = end;
            bool closing = !tag.empty() && tag[0] == '/';
            std::string name;
            // The name stops at a slash or blank, so "br/" and "br /" both give "br"; a closing
            // tag's own slash is stepped over first.
            for (size_t k = closing ? 1 : 0; k < tag.size() && tag[k] != ' ' && tag[k] != '/' && tag[k] != '\t' && tag[k] != '\n'; ++k)
                name += lower(tag[k]);
            if (name == "br") {
                out += "\r\n";
            } else if (closing && (name == "p" || name == "div" || name == "li" || name == "tr" ||
                                   (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'))) {
                out += "\r\n";
            } else if (name == "a" && !closing) {
                // The address waits here until the closing tag, because the link's text comes out
                // before it.
                pendingHref = attribute(tag, "href");
                inLink = true;
            } else if (name == "a" && closing && inLink) {
                if (!pendingHref.empty())
                    out += " (" + pendingHref + ")";
                pendingHref.clear();
                inLink = false;
            }
            continue;
        }
        if (c == '&') {
            // A result of 0 means nothing was appended, so the '&' falls through and is copied as
            // an ordinary character.
            size_t used = decodeEntity(html, i, out);
            if (used != 0) {
                i += used - 1;
                continue;
            }
        }
        // Line breaks of the source count as spaces, since tags alone break lines in the result.
        if (c == '\r' || c == '\n')
            c = ' ';
        out += c;
    }
    trimTrailingBreaks(out);
    return out;
}

std::string percentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the shift below within 0 to 15 for values above 0x7f: 0xc3 gives "%C3".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// The length stays the same: a CR LF pair becomes two spaces.
std::string singleLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

bool isPlainAddress(const std::string& recipient)
{
    size_t at = recipient.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= recipient.size() || recipient.find('@', at + 1) != std::string::npos)
        return false;
    for (unsigned char c : recipient) {
        if (c <= 0x20 || c == 0x7f || c == ',' || c == '?' || c == '&' || c == '%' || c == '<' || c == '>' ||
            c == '"' || c == '\'' || c == ';' || c == '#')
            return false;
    }
    return true;
}

std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& textBody)
{
    std::string link = "mailto:" + recipient;
    // The first field present takes '?' and a later one '&', so a body without a subject gives
    // "?body=".
    char separator = '?';
    if (!subject.empty()) {
        link += separator + std::string("subject=") + percentEncode(subject);
        separator = '&';
    }
    if (!textBody.empty())
        link += separator + std::string("body=") + percentEncode(textBody);
    return link;
}

bool scramble(std::string& data, const std::string& key)
{
    if (key.empty())
        return false;
    const size_t length = key.size();
    // The key is read backwards and wraps round. With a key of 3 bytes, positions 0, 2, 4 and 6
    // take key[2], key[1], key[0] and key[2] again; odd positions stay as they are.
    for (size_t k = 0; 2 * k < data.size(); ++k)
        data[2 * k] = static_cast<char>(data[2 * k] ^ key[length - 1 - (k % length)]);
    return true;
}

} // namespace HostMail
