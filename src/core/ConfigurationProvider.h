#pragma once

#include <string>

// Answers where a configuration file of a role lives.
class ConfigurationProvider {
public:
    // The game's description file and the element images' description file.
    static constexpr const char* kGameFileRole = "game_file";
    static constexpr const char* kElementImagesFileRole = "element_images_file";

    virtual ~ConfigurationProvider() = default;
    // The path of the role's file; empty for a role it does not know.
    virtual std::string getConfigurationFile(const std::string& role) = 0;
};
