#pragma once

#include "modes/BaseInfo.h"
#include "modes/ShareDataContainer.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// The definition of an artifact as the game data gives it: its element set,
// its pictures (closed and opened), a riddle text, its place in the menu and
// its share texts.
class ArtifactInfo : public BaseInfo, public ShareDataContainer {
public:
    // Reads one "Artifact" element of the definitions file.
    explicit ArtifactInfo(const TiXmlElement* element);
    ~ArtifactInfo() override;

    // Writes the attribute "id".
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;

    const std::string& getCloseImg() const { return closeImg_; }
    const std::string& getOpenImg() const { return openImg_; }
    const std::string& getComingSoonImage() const { return comingSoonImage_; }
    std::string getEnigma() const { return enigma_; }
    int32_t getSortIndex() const { return sortIndex_; }
    const std::vector<std::string>& getElements() const { return elements_; }

private:
    std::vector<std::string> elements_;
    std::string closeImg_;
    std::string openImg_;
    std::string comingSoonImage_;
    std::string enigma_;
    int32_t sortIndex_ = 0;
};
