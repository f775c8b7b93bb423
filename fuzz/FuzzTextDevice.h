#pragma once
// A device for the text fuzz targets: every read of a file whose name is in
// `served` gives the fuzz input, other reads go to the disk. A language folder
// "EN" with a marker main file and empty files of the served names is made once
// in a temporary folder, so folder listings find them.
#include "../tests/support/NullDevice.cpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

class FuzzTextDevice : public NullDevice {
public:
    std::string input;
    std::set<std::string> served;

    bool readResource(const std::string& path, std::string& out) override
    {
        std::string name = std::filesystem::path(path).filename().string();
        if (served.count(name) != 0) {
            out = input;
            return true;
        }
        return NullDevice::readResource(path, out);
    }
};

// The temporary root holding "EN" with the given files (removed at exit).
inline const std::string& fuzzLanguageRoot(const std::set<std::string>& files)
{
    static std::string root;
    if (root.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemble-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/EN");
        std::ofstream(root + "/EN/interface.xml") << "<Localization/>";
        for (const std::string& file : files)
            std::ofstream(root + "/EN/" + file) << "";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        });
    }
    return root;
}
