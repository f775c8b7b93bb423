/*
 * Reads an artifact's fixed data from its XML element in the constructor, after which the getters
 * only hand it out. A null element or a missing child gives empty texts, no elements and sort
 * index 0.
 */
#include "modes/ArtifactInfo.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <tinyxml.h>

#include <algorithm>

namespace artifact_info_detail {

std::string childText(const TiXmlElement* element, const char* name)
{
    return xmlText(element != nullptr ? element->FirstChildElement(name) : nullptr, std::string());
}

// The names of an element list: pieces between commas, trimmed, blank ones
// dropped.
std::vector<std::string> elementNames(const std::string& text)
{
    std::vector<std::string> names;
    splitString(names, text, ",", true);
    // Blank names go first, then the rest are trimmed: "fire, ,water" ends as "fire" and "water".
    // Without this, a stray comma would add an element that could never be discovered.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return trimString(name).empty(); }),
                names.end());
    for (std::string& name : names)
        name = trimString(name);
    return names;
}

} // namespace artifact_info_detail

ArtifactInfo::ArtifactInfo(const TiXmlElement* element)
    : BaseInfo(element), ShareDataContainer(element != nullptr ? element->FirstChildElement("Share") : nullptr),
      elements_(artifact_info_detail::elementNames(artifact_info_detail::childText(element, "Elements"))),
      closeImg_(artifact_info_detail::childText(element, "CloseImg")),
      openImg_(artifact_info_detail::childText(element, "OpenImg")),
      comingSoonImage_(artifact_info_detail::childText(element, "ComingSoonImage")),
      enigma_(artifact_info_detail::childText(element, "Enigma")),
      sortIndex_(xmlTextInt(element != nullptr ? element->FirstChildElement("SortIndex") : nullptr, 0))
{
}

ArtifactInfo::~ArtifactInfo() = default;

void ArtifactInfo::save(TiXmlElement* element) const
{
    // The id is what ArtifactMng matches a saved entry by when it loads the state.
    if (element != nullptr)
        element->SetAttribute("id", getId().c_str());
}

// Empty because the definition comes from the constructor; Artifact overrides this to read its
// flags.
void ArtifactInfo::load(const TiXmlElement* /*element*/) {}
