#pragma once

#include "graphics/FontDescription.h"

#include <map>
#include <memory>
#include <string>

// The registry of named fonts, read from "fontconfig.xml" and rebuilt for every
// language. Main thread only.
class FontManager {
public:
    // Font name to description.
    using Section = std::map<std::string, FontDescription>;
    // "common" or an upper-case language code to its fonts.
    using Configuration = std::map<std::string, Section>;

    FontManager() = default;
    ~FontManager() = default;
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Replaces the configuration with the one read from the file; a file that
    // cannot be read gives an empty configuration. Font paths are kept relative
    // to the data root (absolute when the file lies outside it).
    void loadConfig(const std::string& path);
    // Null before the first loadConfig.
    const Configuration* getConfiguration() const { return configuration_.get(); }
    // The descriptions a language uses: the common ones, replaced or extended by
    // those of the language's section.
    Section descriptionsFor(const std::string& language) const;

private:
    std::unique_ptr<Configuration> configuration_;
};
