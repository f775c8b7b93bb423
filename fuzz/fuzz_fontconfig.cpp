// Feeds arbitrary text to the "fontconfig.xml" reader and builds the font list
// of every section.
#include "FuzzTextDevice.h"

#include "application/Application.h"
#include "graphics/FontManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set up on the first input and kept for the whole process, because the device and the
    // application stay registered as global instances between runs.
    static FuzzTextDevice* device = [] {
        auto* made = new FuzzTextDevice;
        made->served = {"fontconfig.xml"};
        Device::setInstance(made);
        auto* application = new Application;
        application->setDataRoot("/bundle");
        Application::setInstance(application);
        return made;
    }();
    device->input.assign(reinterpret_cast<const char*>(data), size);

    FontManager fonts;
    fonts.loadConfig("/bundle/resolution/1024x768/fontconfig.xml");
    const FontManager::Configuration* configuration = fonts.getConfiguration();
    // Even text that is not XML must leave a configuration behind, though it may have no sections.
    if (configuration == nullptr)
        std::abort();
    for (const auto& [section, list] : *configuration) {
        for (const auto& [name, font] : fonts.descriptionsFor(section)) {
            // Only a size of exactly zero is refused here; a negative one passes.
            if (name.empty() || font.size == 0.0f)
                std::abort();
        }
    }
    return 0;
}
