/*
 * Turns names into sortable text by way of a map from single UTF-8 letters to replacements, read
 * from an XML resource. Each load drops the old map first, so a failed one leaves texts unchanged.
 * convert walks its input once and looks up one character at a time, so a replacement is not
 * itself converted again.
 */
#include "resources/AlphabetLetters.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "core/Utf8.h"

void AlphabetLetters::load(const std::string& path)
{
    letters_.clear();
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(path, text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path))
        return;
    const TiXmlElement* root = document.FirstChildElement("Alphabet");
    if (root == nullptr)
        return;
    for (const TiXmlElement* letter = root->FirstChildElement("Letter"); letter != nullptr;
         letter = letter->NextSiblingElement("Letter"))
        letters_[xmlAttrString(letter, "name", std::string())] = xmlText(letter, std::string());
}

std::string AlphabetLetters::convert(const std::string& text) const
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t length = utf8StepLength(static_cast<unsigned char>(text[i]), text.size() - i);
        std::string letter = text.substr(i, length);
        // With "Ä" mapped to "A", "Äb" becomes "Ab".
        auto found = letters_.find(letter);
        result += found != letters_.end() ? found->second : letter;
        i += length;
    }
    return result;
}
