#pragma once

#include <string>

// One quote (text and author) or one message (text and extra text), stored under
// a key. An entry with an empty key is the empty entry: the answer when nothing
// is found.
class QuoteEntry {
public:
    QuoteEntry() = default;
    QuoteEntry(const std::string& key, const std::string& text, const std::string& third)
        : key_(key), text_(text), third_(third) {}

    const std::string& getKey() const { return key_; }
    const std::string& getText() const { return text_; }
    // The author of a quote, or the extra text of a message.
    const std::string& getAuthor() const { return third_; }
    bool isEmpty() const { return key_.empty(); }

private:
    std::string key_;
    std::string text_;
    std::string third_;
};
