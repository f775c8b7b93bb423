#pragma once

#include <string>

// Folders of this build tree, fixed when it is configured. They are compiled
// into one generated source file (BuildPaths.cpp.in), so that it is the only
// object that differs between two clones of the repository and every other
// object comes from the compiler cache when a second clone is built.
class BuildPaths {
public:
    // The repository root.
    static const std::string& sourceDir();
    // tests/fixtures in the repository.
    static const std::string& fixturesDir();
    // The sample bundle in the repository.
    static const std::string& bundleDir();
    // The build tree, where the programs and test executables are.
    static const std::string& binaryDir();
};
