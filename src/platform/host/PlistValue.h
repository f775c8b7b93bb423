#pragma once

#include <map>
#include <memory>
#include <string>

class PlistValue;
using PlistDict = std::map<std::string, PlistValue>;

// One value of a property list: a text, a flag, an integer or a dictionary.
// Other kinds of the format (reals, dates, data, arrays) are not kept.
class PlistValue {
public:
    enum class Kind { None, String, Bool, Integer, Dict };

    PlistValue() = default;
    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&& other) noexcept = default;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&& other) noexcept = default;
    ~PlistValue();
    static PlistValue string(const std::string& text);
    static PlistValue boolean(bool flag);
    static PlistValue integer(long long number);
    static PlistValue dictionary();

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }

    // As text: a string itself, a flag "1" or "0", an integer in decimal; else "".
    std::string asText() const;
    // As a flag: a flag itself, an integer when not 0, a string when its first
    // non-blank character is Y, y, T, t or a digit 1 to 9; else false.
    bool asBool() const;
    long long asInteger() const { return kind_ == Kind::Integer ? number_ : 0; }

    // Dictionary access; an empty dictionary for any other kind.
    const PlistDict& entries() const;
    // The entry's value, or null when this is not a dictionary or has no such key.
    const PlistValue* find(const std::string& key) const;
    // Stores an entry; a value of another kind first becomes an empty dictionary.
    void set(const std::string& key, const PlistValue& value);
    bool erase(const std::string& key);

    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

    // The flag rule of texts, shared with the readers of bundle settings.
    static bool textIsTrue(const std::string& text);

private:
    Kind kind_ = Kind::None;
    std::string text_;
    bool flag_ = false;
    long long number_ = 0;
    std::unique_ptr<PlistDict> dict_; // a deep copy goes with every copy
};
