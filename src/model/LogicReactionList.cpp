/*
 * Reads a package's reactions from XML or CSV into one set ordered by sources. The flag set before
 * loading picks the reader, and both readers empty the old set before they report a failure, so no
 * earlier reactions survive. A missing file is not a failure and simply adds nothing.
 */
#include "model/LogicReactionList.h"

#include "core/CSVParser.h"
#include "model/ModelFiles.h"

#include <string>

#include <tinyxml.h>

namespace logic_reaction_list_detail {

// Reads prefix + "0", prefix + "1", ... into `names` up to the first missing or
// empty attribute.
template <typename Names>
void readNumberedAttributes(const TiXmlElement* element, char prefix, Names& names)
{
    std::string attribute(1, prefix);
    for (unsigned index = 0;; ++index) {
        // Cuts back to the prefix before adding the next number, giving e0, e1, e2. A gap ends the
        // reading: with e0 and e2 only, e2 is ignored.
        attribute.resize(1);
        attribute += std::to_string(index);
        const char* value = element->Attribute(attribute.c_str());
        if (value == nullptr || *value == '\0')
            return;
        names.insert(value);
    }
}

} // namespace logic_reaction_list_detail

bool LogicReactionList::load(const std::string& path, UnreadableData* unreadable)
{
    UnreadableData failed;
    const bool read = csv_ ? loadCsv(path, failed) : loadXml(path, failed);
    if (!read && unreadable != nullptr)
        *unreadable = failed;
    return read;
}

bool LogicReactionList::loadCsv(const std::string& path, UnreadableData& unreadable)
{
    std::string text;
    readModelText(path, text, unreadable);
    CSVParser parser(',', '"');
    parser.parseString(text);
    reactions_.clear();
    if (!unreadable.path.empty())
        return false;
    int rows = parser.getRowCount();
    for (int row = 0; row < rows; ++row) {
        int columns = parser.getColumnCount(row);
        // The first two cells are the sources and the rest are results, so a row needs at least
        // three: "a,b,c" makes c from a and b.
        if (columns <= 2)
            continue;
        ReactionSource sources(parser.getCell(0, row), parser.getCell(1, row));
        // The transparent comparison accepts the bare sources, so a repeated pair is skipped
        // before its results are read.
        if (reactions_.find(sources) != reactions_.end())
            continue;
        ReactionResult results;
        for (int column = 2; column < columns; ++column)
            results.insert(parser.getCell(column, row));
        reactions_.emplace(sources, results);
    }
    return true;
}

bool LogicReactionList::loadXml(const std::string& path, UnreadableData& unreadable)
{
    using logic_reaction_list_detail::readNumberedAttributes;
    TiXmlDocument document;
    readModelXml(path, document, unreadable);
    reactions_.clear();
    if (!unreadable.path.empty())
        return false;
    const TiXmlElement* root = document.FirstChildElement("Reactions");
    if (root == nullptr)
        return true;
    for (const TiXmlElement* entry = root->FirstChildElement("Reaction"); entry != nullptr;
         entry = entry->NextSiblingElement("Reaction")) {
        ReactionSource sources;
        ReactionResult results;
        readNumberedAttributes(entry, 'e', sources);
        readNumberedAttributes(entry, 'r', results);
        // Unlike a CSV row, an entry here may have more than two sources; fewer than two, or no
        // result, drops it.
        if (sources.size() < 2 || results.isEmpty())
            continue;
        reactions_.emplace(sources, results); // keeps the first of equal sources
    }
    return true;
}
