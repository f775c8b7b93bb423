#pragma once

#include "graphics/FontDescription.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class ScalingFont;
class uniMapper;

// The registry of named fonts, read from "fontconfig.xml" and rebuilt for every
// language. Main thread only.
class FontManager {
public:
    // Font name to description.
    using Section = std::map<std::string, FontDescription>;
    // "common" or an upper-case language code to its fonts.
    using Configuration = std::map<std::string, Section>;

    FontManager();
    // Deletes every font.
    ~FontManager();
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

    // The glyph scale for a screen fit scale: rounded up, at least 1.
    static float glyphScaleForFit(float fitScale);
    // The glyph scale given to every font loaded afterwards.
    void setGlyphScale(float factor) { glyphScale_ = factor; }
    float getGlyphScale() const { return glyphScale_; }
    // Deletes every font and loads the fonts of the language (in name order)
    // with the character set; fonts named in `keepCanvases` keep their glyph
    // canvases. Relative paths are read from the data root.
    void applyLanguage(const std::string& language, uniMapper* charset, const std::set<std::string>& keepCanvases);
    // Loads and registers a font (replacing one of the same name); null, with a
    // fatal-level log line, when the file does not load.
    ScalingFont* loadFont(const std::string& name, const std::string& path, int lineHeight, bool keepCanvases,
                          uniMapper* charset, float size);
    // The registered font, or null.
    ScalingFont* getFont(const std::string& name) const;
    // For tests: registers a font object under a name (owned), replacing one of
    // the same name.
    void addFont(const std::string& name, std::unique_ptr<ScalingFont> font);
    const std::map<std::string, std::unique_ptr<ScalingFont>>& getFonts() const { return fonts_; }
    void removeFont(const std::string& name);
    void unloadAll();

private:
    std::unique_ptr<Configuration> configuration_;
    std::map<std::string, std::unique_ptr<ScalingFont>> fonts_;
    float glyphScale_ = 1.0f;
};
