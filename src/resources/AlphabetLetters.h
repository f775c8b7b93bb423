#pragma once

#include <map>
#include <string>

// The letter map of the current language: single UTF-8 letters and the texts
// that replace them when names are turned into the letters the alphabetical
// list sorts and groups by.
class AlphabetLetters {
public:
    // Empties the map and reads the "Letter" elements of "alphabet.xml" at the
    // path (through the Device); a missing or unreadable file leaves it empty.
    void load(const std::string& path);
    void clear() { letters_.clear(); }
    // The text with each mapped letter replaced; other characters stay.
    std::string convert(const std::string& text) const;
    size_t size() const { return letters_.size(); }

private:
    std::map<std::string, std::string> letters_;
};
