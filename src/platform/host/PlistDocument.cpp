/*
 * Turns property list XML into a PlistValue tree and back. parse has the text read into an XML
 * document, finds the top dictionary and lets readDict fill root_, calling itself for nested
 * dictionaries; toXml goes the other way through writeDict. Only strings, flags, integers and
 * dictionaries are carried over, so an entry of another kind is missing from the tree and from
 * what is written later.
 */
#include "platform/host/PlistDocument.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

#include "core/XmlUtils.h"
#include "resources/PlistReader.h"

namespace plistdocument_detail {

// Bounds the recursion of readDict: the top dictionary is depth 0, so 64 levels can nest below it,
// and a deeper one is left out together with its key.
const int kMaxDepth = 64;

// Accepts one decimal number with blanks around it and nothing else: " 12 " gives 12, while "12x",
// "0x10" and blank text are refused.
bool parseInteger(const char* text, long long& number)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '\0')
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    number = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    return *end == '\0';
}

void writeDict(TiXmlElement& into, const PlistValue& dict)
{
    for (const auto& [key, value] : dict.entries()) {
        TiXmlElement keyElement("key");
        keyElement.LinkEndChild(new TiXmlText(key));
        switch (value.kind()) {
        case PlistValue::Kind::String: {
            // The key is inserted in each case, not before the switch, so a value of a kind not
            // written here leaves no key without a value.
            into.InsertEndChild(keyElement);
            TiXmlElement element("string");
            if (!value.asText().empty())
                element.LinkEndChild(new TiXmlText(value.asText()));
            into.InsertEndChild(element);
            break;
        }
        case PlistValue::Kind::Bool:
            into.InsertEndChild(keyElement);
            into.InsertEndChild(TiXmlElement(value.asBool() ? "true" : "false"));
            break;
        case PlistValue::Kind::Integer: {
            into.InsertEndChild(keyElement);
            TiXmlElement element("integer");
            element.LinkEndChild(new TiXmlText(value.asText()));
            into.InsertEndChild(element);
            break;
        }
        case PlistValue::Kind::Dict: {
            into.InsertEndChild(keyElement);
            TiXmlElement element("dict");
            // Filled before it is inserted, because InsertEndChild stores a copy and later
            // additions to `element` would not reach the tree.
            writeDict(element, value);
            into.InsertEndChild(element);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace plistdocument_detail

PlistDocument::PlistDocument() : root_(PlistValue::dictionary()) {}

void PlistDocument::readDict(const TiXmlElement* dict, PlistValue& into, int depth)
{
    PlistReader::walkDict(dict, [&](const std::string& key, const TiXmlElement* element) {
        if (!element)
            return false;
        // An entry that was left out, such as an integer that does not parse, does not claim its
        // key, so a later entry of the same key can still be taken.
        if (into.find(key))
            return true; // the first entry of a key counts
        const std::string kind = element->ValueStr();
        if (kind == "string") {
            // GetText gives null for an empty element, which is how writeDict writes an empty
            // string; it is read back as empty text.
            const char* text = element->GetText();
            into.set(key, PlistValue::string(text ? text : ""));
        } else if (kind == "true" || kind == "false") {
            into.set(key, PlistValue::boolean(kind == "true"));
        } else if (kind == "integer") {
            long long number = 0;
            if (plistdocument_detail::parseInteger(element->GetText(), number))
                into.set(key, PlistValue::integer(number));
        } else if (kind == "dict" && depth < plistdocument_detail::kMaxDepth) {
            PlistValue nested = PlistValue::dictionary();
            readDict(element, nested, depth + 1);
            into.set(key, nested);
        }
        return true;
    });
}

bool PlistDocument::parse(const std::string& text, const std::string& source)
{
    // Cleared first, so a failed parse does not keep the entries of an earlier document.
    root_ = PlistValue::dictionary();
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, source))
        return false;
    const TiXmlElement* top = document.RootElement();
    const TiXmlElement* dict = top ? top->FirstChildElement() : nullptr;
    if (!dict || dict->ValueStr() != "dict")
        return false;
    readDict(dict, root_, 0);
    return true;
}

std::string PlistDocument::toXml() const
{
    TiXmlDocument document;
    TiXmlElement plist("plist");
    plist.SetAttribute("version", "1.0");
    TiXmlElement dict("dict");
    // Built from the inside out, as each insertion copies what the element holds at that moment.
    plistdocument_detail::writeDict(dict, root_);
    plist.InsertEndChild(dict);
    document.InsertEndChild(plist);
    return xmlPrint(document);
}
