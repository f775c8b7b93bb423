#include "graphics/FontManager.h"

#include "addons/ofxXmlSettings.h"
#include "core/Application.h"
#include "core/Device.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"

namespace font_manager_detail {

const std::string kCommonSection = "common";

// The configuration file's path relative to the data root when it lies under
// it, so the font paths resolved against it are data-relative too.
std::string dataRelative(const std::string& path)
{
    Application* application = Application::instance();
    if (application == nullptr)
        return path;
    std::string root = application->getDataPath(std::string());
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
        if (font.name.empty() || font.path.empty() || font.size == 0.0f)
            continue;
        font.path = resolvePath(configPath, font.path);
        fonts[font.name] = font;
    }
}

} // namespace font_manager_detail

void FontManager::loadConfig(const std::string& path)
{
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
    auto own = configuration_->find(language);
    if (own != configuration_->end()) {
        for (const auto& [name, font] : own->second)
            fonts[name] = font;
    }
    return fonts;
}
