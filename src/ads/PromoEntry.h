#pragma once

#include "ads/PromoFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One promotion of the list: its id, the slot type that uses it, its files
// and the whole entry as JSON text (the slots read their fields from it).
class PromoEntry {
public:
    PromoEntry(int32_t id, std::string type, std::string text);

    int32_t getId() const { return id_; }
    const std::string& getType() const { return type_; }
    const std::string& getText() const { return text_; }
    const std::vector<std::unique_ptr<PromoFile>>& getFiles() const { return files_; }
    void addFile(std::unique_ptr<PromoFile> file) { files_.push_back(std::move(file)); }

private:
    int32_t id_;
    std::string type_;
    std::vector<std::unique_ptr<PromoFile>> files_;
    std::string text_;
};
