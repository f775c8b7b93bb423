// Feeds texts to the bounded XML reader, the property loader and the XML settings getters.
#include "addons/ofxXmlSettings.h"
#include "core/StringStringProperty.h"
#include "core/XmlUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The element depth of a parsed document, walked without recursion.
int parsedDepth(const TiXmlNode& doc)
{
    int depth = 0;
    int deepest = 0;
    const TiXmlNode* node = doc.FirstChild();
    while (node != nullptr) {
        if (node->ToElement() != nullptr && depth + 1 > deepest)
            deepest = depth + 1;
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent();
            --depth;
            if (node == &doc)
                return deepest;
        }
        if (node != nullptr)
            node = node->NextSibling();
    }
    return deepest;
}

// Walks the settings getters over the first few elements, one level deep.
void readSettings(ofxXmlSettings& xml, const TiXmlElement* root)
{
    if (root == nullptr)
        return;
    std::string name = root->Value();
    xml.getNumTags(name);
    xml.tagExists(name + ":x", 1);
    xml.getValue(name, 0);
    xml.getValue(name, 0.0);
    xml.getValue(name, std::string());
    if (!xml.pushTag(name))
        return;
    int children = 0;
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr && children < 8;
         child = child->NextSiblingElement(), ++children) {
        std::string tag = child->Value();
        const TiXmlAttribute* attribute = child->FirstAttribute();
        std::string attrName = attribute != nullptr ? attribute->Name() : "a";
        int count = xml.getNumTags(tag);
        xml.getValue(tag, std::string(), count - 1);
        xml.getAttribute(tag, attrName, 0, 0);
        xml.getAttribute(tag, attrName, 0.0, count - 1);
        xml.getAttribute(tag, attrName, std::string());
        xmlAttrPoint(child, attrName, ofPoint());
        xmlAttrUInt(child, attrName, 0);
        xmlAttrRandomFloat(child, attrName, 0.0f);
        xmlTextInt(child, 0);
    }
    xml.popTag();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);

    // The quick scan must be an upper bound of the depth TinyXML reaches: parse the
    // same way the bounded reader does (it keeps partial trees after an error) and
    // compare.
    int scanned = xmlNestingDepth(text, kXmlMaxDepth);
    if (scanned <= kXmlMaxDepth && text.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        std::string padded = text + std::string(4, '\0');
        TiXmlDocument raw;
        raw.Parse(padded.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (parsedDepth(raw) > scanned)
            std::abort();
    }

    TiXmlDocument doc;
    if (xmlParseDocument(doc, text)) {
        if (parsedDepth(doc) > kXmlMaxDepth)
            std::abort();
        StringStringProperty props;
        props.load(doc.RootElement());
        TiXmlElement holder("Holder");
        props.save(&holder);
        xmlPrint(doc);
    }

    ofxXmlSettings xml;
    xml.loadFromBuffer(text);
    readSettings(xml, xml.getDocument().RootElement());
    return 0;
}
