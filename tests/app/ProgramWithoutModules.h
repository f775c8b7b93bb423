#pragma once

// A copy of the program (a hard link) alone in a scratch folder of the build
// tree, without the modules that sit beside the program: there it can open
// neither the movie decoder nor the web engine. The folder goes with it.
#include "ProgramSupport.h"
#include "support/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ProgramWithoutModules {
public:
    // In the build tree, beside the program: a hard link stays on one file
    // system, which the system's temporary folder may not be.
    ProgramWithoutModules()
    {
        std::string pattern = BuildPaths::binaryDir() + "/no-modules-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = pattern;
        std::error_code error;
        std::filesystem::create_hard_link(kProgram, folder_ + "/zemble-orin", error);
        if (!error)
            program_ = folder_ + "/zemble-orin";
    }
    ~ProgramWithoutModules()
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    ProgramWithoutModules(const ProgramWithoutModules&) = delete;
    ProgramWithoutModules& operator=(const ProgramWithoutModules&) = delete;

    // The copy's path, or empty where it could not be made.
    const std::string& program() const { return program_; }

private:
    std::string folder_;
    std::string program_;
};
