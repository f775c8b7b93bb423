/*
 * Keeps a registry of named fonts and rebuilds it for a language. loadConfig parses the
 * configuration into sections of descriptions without opening a font file; applyLanguage then
 * merges the common section with the language's own and loads each resulting font into fonts_,
 * which owns it. setGlyphScale and loadConfig belong before applyLanguage, because a font receives
 * the scale only while it is being loaded. A pointer from getFont or loadFont dies when its font
 * is removed, replaced or unloaded.
 */
#include "graphics/FontManager.h"

#include "addons/ofxXmlSettings.h"
#include "core/Device.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"
#include "graphics/ScalingFont.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

namespace font_manager_detail {

const std::string kCommonSection = "common";

// The configuration file's path relative to the data root when it lies under
// it, so the font paths resolved against it are data-relative too.
std::string dataRelative(const std::string& path)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (hooks == nullptr)
        return path;
    std::string root = hooks->getDataPath(std::string());
    // With the root "/data", "/data/cfg/fonts.xml" becomes "cfg/fonts.xml". The slash test keeps
    // "/database/x" from matching, and a path with nothing after the root is returned unchanged.
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return path;
    return path.substr(root.size() + 1);
}

// Adds the "Font" elements of the current element to `fonts`.
void readFonts(ofxXmlSettings& xml, const std::string& configPath, FontManager::Section& fonts)
{
    int count = xml.getNumTags("Font");
    for (int i = 0; i < count; ++i) {
        FontDescription font;
        font.name = xml.getAttribute("Font", "name", std::string(), i);
        font.path = xml.getAttribute("Font", "path", std::string(), i);
        font.size = static_cast<float>(xml.getAttribute("Font", "size", 0.0, i));
        font.lineHeight = static_cast<float>(xml.getAttribute("Font", "line_height", 0.0, i));
        font.loadAllCharacters = xml.getAttribute("Font", "load_all_characters", 0, i) != 0;
        // An entry without a name, path or size is skipped, while a missing line_height is
        // accepted as 0.
        if (font.name.empty() || font.path.empty() || font.size == 0.0f)
            continue;
        font.path = resolvePath(configPath, font.path);
        fonts[font.name] = font;
    }
}

// A path of the configuration made readable: relative ones from the data root.
std::string fontFilePath(const std::string& path)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    if (hooks == nullptr || path.empty() || path[0] == '/')
        return path;
    return hooks->getDataPath(path);
}

} // namespace font_manager_detail

FontManager::FontManager() = default;

float FontManager::glyphScaleForFit(float fitScale)
{
    // A fit of 1.2 gives 2 and a fit of 0.5 gives 1.
    return std::max(1.0f, std::ceil(fitScale));
}

FontManager::~FontManager()
{
    unloadAll();
}

void FontManager::loadConfig(const std::string& path)
{
    // Replaced before the file is read, so the early returns below leave an empty configuration
    // and not the previous one.
    configuration_ = std::make_unique<Configuration>();
    std::string text;
    Device* device = Device::instance();
    if (device == nullptr || !device->readResource(path, text))
        return;
    ofxXmlSettings xml;
    if (!xml.loadFromBuffer(text) || !xml.pushTag("Fonts"))
        return;
    std::string configPath = font_manager_detail::dataRelative(path);
    Section fonts;
    font_manager_detail::readFonts(xml, configPath, fonts);
    (*configuration_)[font_manager_detail::kCommonSection] = fonts;
    int languages = xml.getNumTags("Language");
    for (int i = 0; i < languages; ++i) {
        // Upper case also keeps a language from overwriting the common section, whose key is lower
        // case.
        std::string name = toUpper(xml.getAttribute("Language", "name", std::string(), i));
        if (name.empty() || !xml.pushTag("Language", i))
            continue;
        font_manager_detail::readFonts(xml, configPath, fonts);
        (*configuration_)[name] = fonts;
        xml.popTag();
    }
}

FontManager::Section FontManager::descriptionsFor(const std::string& language) const
{
    Section fonts;
    if (configuration_ == nullptr)
        return fonts;
    auto common = configuration_->find(font_manager_detail::kCommonSection);
    if (common != configuration_->end())
        fonts = common->second;
    // The code is compared as given, so it must come in the upper case that loadConfig stores. An
    // unknown language simply gets the common fonts.
    auto own = configuration_->find(language);
    if (own != configuration_->end()) {
        for (const auto& [name, font] : own->second)
            fonts[name] = font;
    }
    return fonts;
}

void FontManager::applyLanguage(const std::string& language, uniMapper* charset,
                                const std::set<std::string>& keepCanvases)
{
    // Comes before the configuration check, so without a configuration the registry ends up empty.
    unloadAll();
    if (configuration_ == nullptr)
        return;
    // The cast drops the fraction of the line height: 23.7 becomes 23.
    for (const auto& [name, font] : descriptionsFor(language))
        loadFont(name, font_manager_detail::fontFilePath(font.path), static_cast<int>(font.lineHeight),
                 keepCanvases.count(name) != 0, charset, font.size);
}

ScalingFont* FontManager::loadFont(const std::string& name, const std::string& path, int lineHeight,
                                   bool keepCanvases, uniMapper* charset, float size)
{
    auto font = std::make_unique<ScalingFont>();
    // The old font goes before the new one is tried, so a failed load leaves the name
    // unregistered.
    removeFont(name);
    // The character set and glyph scale are set first, so that they are in place when loadFont
    // runs.
    font->setCharset(charset);
    font->setGlyphScale(glyphScale_);
    font->loadFont(path, size, keepCanvases);
    if (!font->isLoaded()) {
        ofLog(OF_LOG_FATAL_ERROR, "Font \"%s\" failed to load from file \"%s\"", name.c_str(), path.c_str());
        return nullptr;
    }
    font->ofTrueTypeFont::setLineHeight(static_cast<float>(lineHeight));
    // Taken before the move, which leaves `font` empty.
    ScalingFont* registered = font.get();
    fonts_[name] = std::move(font);
    return registered;
}

ScalingFont* FontManager::getFont(const std::string& name) const
{
    auto found = fonts_.find(name);
    return found == fonts_.end() ? nullptr : found->second.get();
}

void FontManager::addFont(const std::string& name, std::unique_ptr<ScalingFont> font)
{
    fonts_[name] = std::move(font);
}

void FontManager::removeFont(const std::string& name)
{
    fonts_.erase(name);
}

void FontManager::unloadAll()
{
    fonts_.clear();
}
