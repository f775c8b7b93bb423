#pragma once

#include <map>
#include <string>
#include <vector>

// A flat set of named values kept in one string: "key = value;" items in byte
// order of the keys. Values cannot hold ";".
class KeyValueRecord {
public:
    KeyValueRecord() = default;
    explicit KeyValueRecord(const std::string& text);

    // Replaces the entries with those of `text`: items cut at ";", trimmed, empty
    // ones skipped; a later item with the same key wins.
    void parse(const std::string& text);
    void toString(std::string& out) const;

    bool has(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& def = std::string()) const;
    // The number at the start of the value (0 when there is none).
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    // The value split at `delimiters`, empty pieces kept; `out` is untouched when
    // the key is absent.
    void getList(std::vector<std::string>& out, const std::string& key, const std::string& delimiters) const;

    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    // Nine decimals ("0.500000000").
    void setFloat(const std::string& key, float value);
    void setList(const std::string& key, const std::vector<std::string>& items, char separator);

private:
    std::map<std::string, std::string> values_;
};
