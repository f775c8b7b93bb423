#pragma once

#include <set>
#include <string>

// Collects the distinct UTF-8 characters of many texts, so fonts can be prepared
// with exactly the glyphs that will be drawn.
class CharsetRetriever {
public:
    // Adds every character of `text` not yet collected; a character cut short by
    // the end of the text is added as the bytes that remain.
    void addText(const std::string& text);
    void clear() { characters_.clear(); }
    // Every character once, in byte order.
    std::string toString() const;
    size_t size() const { return characters_.size(); }

private:
    std::set<std::string> characters_;
};
