#pragma once

#include <cstdint>
#include <string>

// One downloadable file of a promotion: the server folder "path" followed by
// "filename" is its address; it is kept in the documents folder under
// "promo_resources/ID/VERSION/FILENAME".
class PromoFile {
public:
    PromoFile(int32_t version, std::string path, std::string filename, std::string localPath);

    int32_t getVersion() const { return version_; }
    const std::string& getPath() const { return path_; }
    const std::string& getFilename() const { return filename_; }
    // Relative to the documents folder.
    const std::string& getLocalPath() const { return localPath_; }
    // Path and file name together, no separator added.
    std::string getUrl() const { return path_ + filename_; }
    // Both the folder and the file name are given.
    bool isValid() const { return !path_.empty() && !filename_.empty(); }

private:
    int32_t version_;
    std::string path_;
    std::string filename_;
    std::string localPath_;
};
