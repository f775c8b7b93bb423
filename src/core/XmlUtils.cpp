/*
 * Turns XML text into TinyXML documents and back, and holds the small conversions its callers need
 * for attributes, times and alignment codes. A text passes a size check and then a scan of its
 * nesting before TinyXML, whose parser recurses per element, gets to see it. The readers fetch a
 * raw pointer through shared helpers that give null for whatever is absent, and convert it or fall
 * back to the default. The writers hang new nodes into a tree that owns them. The functions keep
 * no state between calls apart from one constant table.
 */
#include "core/XmlUtils.h"

#include "core/Base64.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"
#include "math/ofMath.h"
#include "utils/ofUtils.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace xml_utils_detail {

// Walks a text the way TinyXML's parser (single-byte encoding) walks it, without
// recursion, and tracks how deep elements nest. It only has to agree with TinyXML
// up to TinyXML's first error: the parse stops there.
class DepthScanner {
public:
    // The scanner keeps pointers into the text and copies nothing, so the string must outlive it
    // and stay unchanged meanwhile.
    DepthScanner(const std::string& text, int limit) : p_(text.c_str()), end_(text.c_str() + text.size()), limit_(limit) {}

    int run()
    {
        // Stops as soon as the limit is passed, so the result is at most limit + 1. Callers can
        // tell "too deep" from "just deep enough" but not how deep.
        while (p_ < end_ && maxDepth_ <= limit_) {
            skipSpace();
            if (p_ >= end_)
                break;
            if (*p_ != '<') {
                skipTo("<", 0);
                continue;
            }
            if (startsWith("</")) {
                // A stray end tag must not push the depth below zero, or later elements would be
                // counted too shallow. Names of end tags are not compared.
                if (depth_ > 0)
                    --depth_;
                skipTo(">", 1);
            } else if (startsWithNoCase("<?xml")) {
                if (!declaration())
                    break;
            } else if (startsWith("<!--")) {
                // The opening mark is stepped over first so that its own dashes cannot serve as
                // part of the closing mark.
                p_ += 4;
                skipTo("-->", 3);
            } else if (startsWith("<![CDATA[")) {
                // Tags inside CDATA are plain characters. Without this branch the last one would
                // stop at the first ">" and count what follows as elements.
                p_ += 9;
                skipTo("]]>", 3);
            } else if (p_ + 1 < end_ && isNameStart(p_[1])) {
                if (!element())
                    break;
            } else {
                // "<!DOCTYPE", "<?other" and anything else TinyXML keeps as unknown.
                skipTo(">", 1);
            }
        }
        return maxDepth_;
    }

private:
    static bool isSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool isNameStart(char c)
    {
        // The character functions need an unsigned value, as a negative char is undefined for
        // them. Bytes from 127 up count as letters, which lets UTF-8 names through.
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 127 || std::isalpha(u) || c == '_';
    }
    static bool isNameChar(char c)
    {
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    bool startsWith(const char* s) const
    {
        size_t n = std::strlen(s);
        // The remaining length is compared first, so nothing past the end is read.
        return static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    bool startsWithNoCase(const char* s) const
    {
        size_t n = std::strlen(s);
        if (static_cast<size_t>(end_ - p_) < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(p_[i])) != std::tolower(static_cast<unsigned char>(s[i])))
                return false;
        return true;
    }
    void skipSpace()
    {
        while (p_ < end_ && isSpace(*p_))
            ++p_;
    }
    // Moves to the next occurrence of `mark` and `skip` characters past it, or to the end.
    void skipTo(const char* mark, size_t skip)
    {
        size_t n = std::strlen(mark);
        while (p_ < end_ && !startsWith(mark))
            ++p_;
        // The step never exceeds the mark just matched, so p_ cannot pass end_. A skip of 0 stays
        // on the mark, which run() uses to stop at "<".
        if (p_ < end_)
            p_ += skip > n ? n : skip;
    }
    void readName()
    {
        while (p_ < end_ && isNameChar(*p_))
            ++p_;
    }

    // name = "value", name = 'value' or name = value; false where TinyXML fails.
    bool attribute()
    {
        // Requiring a name start guarantees that a successful call moves forward, so the loop in
        // element() comes to an end.
        if (p_ >= end_ || !isNameStart(*p_))
            return false;
        readName();
        skipSpace();
        if (p_ >= end_ || *p_ != '=')
            return false;
        ++p_;
        skipSpace();
        if (p_ >= end_)
            return false;
        if (*p_ == '"' || *p_ == '\'') {
            char quote[2] = {*p_, 0};
            ++p_;
            // A missing closing quote leaves p_ at the end and still returns true; the caller then
            // finds no ">" and fails.
            skipTo(quote, 1);
            return true;
        }
        // An unquoted value also ends at "/", so in a=b/c the value is "b" and element() then
        // fails because no ">" follows the slash.
        while (p_ < end_ && !isSpace(*p_) && *p_ != '/' && *p_ != '>') {
            if (*p_ == '"' || *p_ == '\'')
                return false;
            ++p_;
        }
        return true;
    }

    // "<?xml ...>": only version, encoding and standalone are read as attributes.
    bool declaration()
    {
        p_ += 5;
        while (p_ < end_) {
            if (*p_ == '>') {
                ++p_;
                return true;
            }
            skipSpace();
            if (startsWithNoCase("version") || startsWithNoCase("encoding") || startsWithNoCase("standalone")) {
                if (!attribute())
                    return false;
            } else {
                // Skips any other word, including the "?" before the closing ">". It stops on the
                // ">" so that the loop above can consume it.
                while (p_ < end_ && *p_ != '>' && !isSpace(*p_))
                    ++p_;
            }
        }
        return false;
    }

    // A start tag; its content continues in run(). False where TinyXML fails.
    bool element()
    {
        // The depth rises before the attributes are read, so a tag that breaks off halfway still
        // counts. For an "a" holding an empty "b", depth goes 1, 2, 1, 0 and the maximum stays 2.
        ++depth_;
        if (depth_ > maxDepth_)
            maxDepth_ = depth_;
        ++p_;
        readName();
        while (true) {
            skipSpace();
            if (p_ >= end_)
                return false;
            if (*p_ == '/') {
                ++p_;
                if (p_ >= end_ || *p_ != '>')
                    return false;
                ++p_;
                // A self-closing tag has no end tag for run() to count, so its level is given back
                // here.
                --depth_;
                return true;
            }
            if (*p_ == '>') {
                ++p_;
                return true;
            }
            if (!attribute())
                return false;
        }
    }

    const char* p_;
    const char* end_;
    int limit_;
    int depth_ = 0;
    int maxDepth_ = 0;
};

std::string timeUnitWord(const char* key)
{
    // The keys themselves without a program.
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->localize(key) : std::string(key);
}

// The pieces of an attribute cut at spaces and commas, empty pieces dropped.
std::vector<std::string> attrPieces(const TiXmlElement* element, const std::string& name, bool& present)
{
    std::vector<std::string> pieces;
    const char* text = element != nullptr && !name.empty() ? element->Attribute(name.c_str()) : nullptr;
    present = text != nullptr;
    if (present)
        splitString(pieces, text, " ,", true);
    return pieces;
}

// Null stands for a null element, an empty name or a missing attribute alike. The pointer belongs
// to the element and lasts only while the attribute is unchanged.
const char* attrText(const TiXmlElement* element, const std::string& name)
{
    if (element == nullptr || name.empty())
        return nullptr;
    return element->Attribute(name.c_str());
}

// Looks at the first child only: when a comment or an element comes before the text, the result is
// null and the readers give their default.
const char* firstText(const TiXmlElement* element)
{
    if (element == nullptr)
        return nullptr;
    const TiXmlNode* child = element->FirstChild();
    if (child == nullptr || child->ToText() == nullptr)
        return nullptr;
    return child->Value();
}

} // namespace xml_utils_detail

int xmlNestingDepth(const std::string& text, int limit)
{
    return xml_utils_detail::DepthScanner(text, limit).run();
}

bool xmlParseDocument(TiXmlDocument& document, const std::string& text, const std::string& source)
{
    document.Clear();
    // Clearing the document removes its nodes but not an earlier error, which would otherwise make
    // line checks after a good parse fail.
    document.ClearError();
    if (text.size() > kXmlMaxTextBytes) {
        ofLog(OF_LOG_ERROR, "XML refused: %s has %zu bytes, more than %zu", source.c_str(), text.size(),
              kXmlMaxTextBytes);
        return false;
    }
    // A UTF-8 byte order mark is dropped; the rest is read byte by byte (TinyXML's
    // single-byte mode), which passes UTF-8 through unchanged.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string body = text.substr(start);
    // Must run before Parse, since very deep nesting could exhaust the stack there. With the limit
    // of 256 the scan returns 257 at most; 256 itself is accepted.
    if (xmlNestingDepth(body, kXmlMaxDepth) > kXmlMaxDepth) {
        ofLog(OF_LOG_ERROR, "XML refused: %s nests elements deeper than %d", source.c_str(), kXmlMaxDepth);
        return false;
    }
    // TinyXML may look a few bytes past a cut-short entity: keep spare zero bytes.
    body.append(4, '\0');
    document.Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error() || document.RootElement() == nullptr) {
        // Drops the nodes read before the error, so that no caller works on half a document. The
        // document's error itself stays set and can still be queried.
        document.Clear();
        return false;
    }
    return true;
}

std::string xmlPrint(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    if (node.ToDocument() != nullptr) {
        // A document's children are printed one by one because that is where the declaration can
        // be left out; comments and other top-level nodes are kept.
        for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
            if (child->ToDeclaration() == nullptr)
                child->Accept(&printer);
    } else {
        node.Accept(&printer);
    }
    return printer.Str();
}

std::string xmlAttrString(const TiXmlElement* element, const std::string& name, const std::string& def)
{
    const char* text = xml_utils_detail::attrText(element, name);
    return text != nullptr ? std::string(text) : def;
}

int xmlAttrInt(const TiXmlElement* element, const std::string& name, int def)
{
    const char* text = xml_utils_detail::attrText(element, name);
    // The default covers only an absent attribute. A text that is present but no number goes
    // through the conversion and does not bring the default back.
    return text != nullptr ? ofToInt(text) : def;
}

bool xmlAttrBool(const TiXmlElement* element, const std::string& name, bool def)
{
    return xmlAttrInt(element, name, def ? 1 : 0) != 0;
}

unsigned int xmlAttrUInt(const TiXmlElement* element, const std::string& name, unsigned int def)
{
    const char* text = xml_utils_detail::attrText(element, name);
    return text != nullptr ? parseHexUInt(text, def) : def;
}

float xmlAttrFloat(const TiXmlElement* element, const std::string& name, float def)
{
    const char* text = xml_utils_detail::attrText(element, name);
    return text != nullptr ? ofToFloat(text) : def;
}

float xmlAttrRandomFloat(const TiXmlElement* element, const std::string& name, float def)
{
    bool present = false;
    std::vector<std::string> pieces = xml_utils_detail::attrPieces(element, name, present);
    // Also true for an attribute made only of spaces and commas. Pieces after the second are
    // ignored.
    if (pieces.empty())
        return def;
    float first = ofToFloat(pieces[0]);
    if (pieces.size() == 1)
        return first;
    return ofRandom(first, ofToFloat(pieces[1]));
}

ofPoint xmlAttrPoint(const TiXmlElement* element, const std::string& name, const ofPoint& def)
{
    bool present = false;
    std::vector<std::string> pieces = xml_utils_detail::attrPieces(element, name, present);
    ofPoint point = def;
    // Empty pieces are already gone, so position decides: "4" over a default of (1, 2, 3) gives
    // (4, 2, 3), and ",7" sets x, not y.
    if (pieces.size() > 0)
        point.x = ofToFloat(pieces[0]);
    if (pieces.size() > 1)
        point.y = ofToFloat(pieces[1]);
    return point;
}

ofPoint xmlAttrPointXY(const TiXmlElement* element, const std::string& name, const ofPoint& def)
{
    // Each axis falls back on its own, so one of the two attributes may be missing.
    return ofPoint(xmlAttrFloat(element, name + "_x", def.x), xmlAttrFloat(element, name + "_y", def.y), def.z);
}

std::string xmlText(const TiXmlElement* element, const std::string& def)
{
    const char* text = xml_utils_detail::firstText(element);
    return text != nullptr ? std::string(text) : def;
}

int xmlTextInt(const TiXmlElement* element, int def)
{
    const char* text = xml_utils_detail::firstText(element);
    return text != nullptr ? ofToInt(text) : def;
}

bool xmlTextBool(const TiXmlElement* element, bool def)
{
    return xmlTextInt(element, def ? 1 : 0) != 0;
}

float xmlTextFloat(const TiXmlElement* element, float def)
{
    const char* text = xml_utils_detail::firstText(element);
    return text != nullptr ? ofToFloat(text) : def;
}

TiXmlElement* xmlAppendElement(TiXmlNode* node, const std::string& name)
{
    if (node == nullptr || name.empty())
        return nullptr;
    // The tree takes ownership of the new element; the returned pointer is for filling it in and
    // must not be deleted.
    TiXmlNode* child = node->LinkEndChild(new TiXmlElement(name.c_str()));
    return child != nullptr ? child->ToElement() : nullptr;
}

TiXmlNode* xmlAppendText(TiXmlNode* node, const std::string& text)
{
    // Because empty text adds no child, an empty string reads back as the reader's default.
    if (node != nullptr && !text.empty())
        node->LinkEndChild(new TiXmlText(text.c_str()));
    return node;
}

namespace xml_utils_detail {

const char* const kEncodingAttribute = "encoding";
const char* const kBase64Encoding = "base64";

} // namespace xml_utils_detail

bool xmlTextReadsBack(const std::string& text)
{
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and pass for
        // control bytes.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || (c == ' ' && i + 1 < text.size() && text[i + 1] == ' '))
            return false;
    }
    return true;
}

TiXmlElement* xmlAppendExactText(TiXmlElement* element, const std::string& text)
{
    // A null element takes this path too: nothing is appended and null is returned.
    if (element == nullptr || xmlTextReadsBack(text)) {
        xmlAppendText(element, text);
        return element;
    }
    element->SetAttribute(xml_utils_detail::kEncodingAttribute, xml_utils_detail::kBase64Encoding);
    xmlAppendText(element,
                  base64Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size())));
    return element;
}

std::string xmlExactText(const TiXmlElement* element, const std::string& def)
{
    const std::string text = xmlText(element, def);
    // The attribute alone decides about decoding; the text is not inspected.
    if (xmlAttrString(element, xml_utils_detail::kEncodingAttribute, std::string()) !=
        xml_utils_detail::kBase64Encoding)
        return text;
    std::string decoded;
    base64DecodeToString(text, decoded);
    return decoded;
}

TiXmlNode* xmlAppendInt(TiXmlNode* node, int value)
{
    return xmlAppendText(node, fmt::format("{}", value));
}

TiXmlNode* xmlAppendBool(TiXmlNode* node, bool value)
{
    return xmlAppendText(node, value ? "1" : "0");
}

std::string formatTimeSpan(long seconds, unsigned int colour, int flags)
{
    // Each remainder drops the larger units: 93784 seconds give 1 day, 2 hours, 3 minutes and 4
    // seconds. The cases below run from the largest unit down, and days win even over the full
    // flag, so this prints only days and hours.
    long days = seconds / 86400;
    long hours = seconds % 86400 / 3600;
    long minutes = seconds % 3600 / 60;
    long secs = seconds % 60;
    using xml_utils_detail::timeUnitWord;
    if (days != 0)
        return fmt::format("{}{} {}{}", days, timeUnitWord("FORMAT_TIME_DAY"), hours, timeUnitWord("FORMAT_TIME_HOUR"));
    if (hours != 0 && (flags & kTimeSpanFull) != 0)
        return fmt::format("{}{} {:02}{} {:02}{}", hours, timeUnitWord("FORMAT_TIME_HOUR"), minutes,
                           timeUnitWord("FORMAT_TIME_MINUTE"), secs, timeUnitWord("FORMAT_TIME_SECOND"));
    if (hours != 0) {
        // The colon blinks: opaque on odd seconds, transparent on even ones.
        unsigned int blink = (colour & 0x00FFFFFFu) | (seconds % 2 != 0 ? 0xFF000000u : 0u);
        // In a format string a doubled brace prints one, so four of them give the two that the
        // markup needs. Eight padded digits keep a transparent colour's leading zeros.
        return fmt::format("{}{}{{{{color={:08x}}}}}:{{{{/color}}}}{}{}", hours, timeUnitWord("FORMAT_TIME_HOUR"),
                           blink, minutes, timeUnitWord("FORMAT_TIME_MINUTE"));
    }
    if (minutes != 0)
        return fmt::format("{}{} {}{}", minutes, timeUnitWord("FORMAT_TIME_MINUTE"), secs,
                           timeUnitWord("FORMAT_TIME_SECOND"));
    return fmt::format("{}{}", secs, timeUnitWord("FORMAT_TIME_SECOND"));
}

unsigned int parseAlign(const std::string& keyword)
{
    // Each code is the sum of its parts: "NW" is snapped 0x200, north 0x10 and west 0x1. A
    // trailing "s" selects the smooth mode 0x100, and "CH" and "CV" set one axis and leave the
    // other 0. Keywords are case-sensitive.
    static const std::map<std::string, unsigned int> table = {
        {"NW", 0x211}, {"NWs", 0x111}, {"N", 0x212},  {"Ns", 0x112},  {"NE", 0x213}, {"NEs", 0x113},
        {"W", 0x221},  {"Ws", 0x121},  {"C", 0x222},  {"Cs", 0x122},  {"E", 0x223},  {"Es", 0x123},
        {"SW", 0x231}, {"SWs", 0x131}, {"S", 0x232},  {"Ss", 0x132},  {"SE", 0x233}, {"SEs", 0x133},
        {"CH", 0x202}, {"CHs", 0x102}, {"CV", 0x220}, {"CVs", 0x120},
    };
    auto it = table.find(keyword);
    return it != table.end() ? it->second : kAlignSnapped;
}

unsigned int alignHorizontal(unsigned int code)
{
    return code & 0xF;
}

unsigned int alignVertical(unsigned int code)
{
    // The bits are masked but not shifted, so the result compares directly with the kAlign
    // constants: 0x231 gives 0x30, kAlignSouth.
    return code & 0xF0;
}

unsigned int alignMode(unsigned int code)
{
    return code & 0xF00;
}
