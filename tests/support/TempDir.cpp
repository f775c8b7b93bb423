/*
 * Makes a uniquely named folder, builds paths in it and removes it at the end.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "zemble-test-XXXXXX").string();
    // On failure path_ stays empty, and the destructor then removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return (fs::path(path_) / name).string();
}

std::string TempDir::write(const std::string& name, const std::string& content) const
{
    fs::path full = fs::path(path_) / name;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary);
    out << content;
    // The stream closes as the method returns, so the caller finds the content written out.
    return full.string();
}

std::string TempDir::read(const std::string& fullPath)
{
    // A missing file yields no characters, hence the empty text.
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
