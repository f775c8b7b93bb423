/*
 * Orders texts by a ranked list read from an XML resource. A text is cut down to its sort key, the
 * key is looked up for a rank, and the bytes decide only where neither key has one. lessByKeys
 * puts localisation and letter conversion in front of that comparison.
 */
#include "resources/AlphabetOrder.h"

#include "addons/ofxXmlSettings.h"
#include "core/Device.h"
#include "core/Utf8.h"
#include "resources/AlphabetLetters.h"
#include "resources/Localization.h"

const AlphabetOrder& AlphabetOrder::current()
{
    static const AlphabetOrder plain;
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getAlphabetOrder() : plain;
}

void AlphabetOrder::reset()
{
    lexical_ = true;
    ranks_.clear();
}

void AlphabetOrder::load(const std::string& path)
{
    ranks_.clear();
    std::string text;
    Device* device = Device::instance();
    if (device != nullptr)
        device->readResource(path, text);
    ofxXmlSettings xml;
    xml.loadFromBuffer(text);
    if (!xml.tagExists("Alphabet"))
        return;
    lexical_ = xml.getAttribute("Alphabet", "lexical_order", std::string("true")) == "true";
    xml.pushTag("Alphabet");
    int count = xml.getNumTags("SortOrder");
    // The position in the file is the rank. For a value listed twice the later position wins: A,
    // B, A gives A rank 2.
    for (int i = 0; i < count; ++i)
        ranks_[xml.getValue("SortOrder", std::string(), i)] = i;
    xml.popTag();
}

std::string AlphabetOrder::sortKey(const std::string& text) const
{
    if (!lexical_ || text.empty())
        return text;
    return text.substr(0, utf8StepLength(static_cast<unsigned char>(text[0]), text.size()));
}

int AlphabetOrder::rankOf(const std::string& key) const
{
    auto found = ranks_.find(key);
    return found == ranks_.end() ? -1 : found->second;
}

bool AlphabetOrder::less(const std::string& a, const std::string& b) const
{
    int rankA = rankOf(sortKey(a));
    int rankB = rankOf(sortKey(b));
    // With no rank on either side the whole texts are compared, not just their keys.
    if (rankA < 0 && rankB < 0)
        return a < b;
    if (rankA < 0 || rankB < 0)
        return rankA >= 0;
    // Equal ranks are a tie: in lexical mode "Ab" and "Aa" share the key "A", and once that is
    // listed neither sorts before the other.
    return rankA < rankB;
}

bool AlphabetOrder::lessByKeys(const std::string& keyA, const std::string& keyB) const
{
    Localization* localization = Localization::instance();
    if (localization == nullptr)
        return less(keyA, keyB);
    const AlphabetLetters& letters = localization->getLetters();
    return less(letters.convert(localization->getString(keyA)), letters.convert(localization->getString(keyB)));
}

bool compareLocalizedNames(const AlphabetOrder& order, const std::string& a, const std::string& b)
{
    return order.lessByKeys(a, b);
}
