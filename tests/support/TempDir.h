#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with everything in
// it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Full path of a name inside the folder.
    std::string file(const std::string& name) const;
    // Writes a file (creating parent folders) and returns its full path.
    std::string write(const std::string& name, const std::string& content) const;
    // Reads a whole file; empty when missing.
    static std::string read(const std::string& fullPath);

private:
    std::string path_;
};
