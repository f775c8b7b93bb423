#pragma once
// A device for the fuzz targets that serve whole files from memory: a read of
// a full path in `files` gives its text, every other path is missing.
#include "../tests/support/NullDevice.cpp"

#include <map>
#include <string>

class FuzzMapDevice : public NullDevice {
public:
    std::map<std::string, std::string> files;

    bool readResource(const std::string& path, std::string& out) override
    {
        auto found = files.find(path);
        if (found == files.end()) {
            out.clear();
            return false;
        }
        out = found->second;
        return true;
    }
    // A copy of a file kept aside stays in memory with the others.
    std::string keepUnreadableCopy(const std::string& path, const std::string& data) override
    {
        return keepCopyIn(files, path, data);
    }
};
