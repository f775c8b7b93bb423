/*
 * Turns "key = value;" text into a sorted map of strings and back. Values are held only as text:
 * the numeric and list setters format on the way in and the matching getters convert on each read,
 * so a value set as one type can be read as another. Parsing trims keys and values, while the
 * setters store them exactly as given, so spaces around a set value last only until the written
 * text is parsed again.
 */
#include "core/KeyValueRecord.h"

#include "core/StringUtils.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>

namespace key_value_record_detail {

// Without leading and trailing spaces and tabs (a blank text becomes empty).
std::string trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace key_value_record_detail

KeyValueRecord::KeyValueRecord(const std::string& text)
{
    parse(text);
}

void KeyValueRecord::parse(const std::string& text)
{
    using key_value_record_detail::trimmed;
    values_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t cut = text.find(';', start);
        std::string item = trimmed(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        // Going one past the size ends the loop after the last item. A text ending in ";" gives
        // one more round with start equal to the size, whose empty item is skipped.
        start = cut == std::string::npos ? text.size() + 1 : cut + 1;
        if (item.empty())
            continue;
        // Only the first "=" splits: "a = b=c" gives key "a" and value "b=c". An item without "="
        // becomes a key with an empty value.
        size_t equals = item.find('=');
        if (equals == std::string::npos)
            values_[item] = std::string();
        else
            values_[trimmed(item.substr(0, equals))] = trimmed(item.substr(equals + 1));
    }
}

void KeyValueRecord::toString(std::string& out) const
{
    out.clear();
    for (const auto& [key, value] : values_) {
        out += key;
        out += " = ";
        out += value;
        out += ';';
    }
}

bool KeyValueRecord::has(const std::string& key) const
{
    return values_.find(key) != values_.end();
}

std::string KeyValueRecord::getString(const std::string& key, const std::string& def) const
{
    auto it = values_.find(key);
    return it != values_.end() ? it->second : def;
}

int KeyValueRecord::getInt(const std::string& key, int def) const
{
    auto it = values_.find(key);
    // The default covers an absent key only, not a present value without a number.
    return it != values_.end() ? ofToInt(it->second) : def;
}

float KeyValueRecord::getFloat(const std::string& key, float def) const
{
    auto it = values_.find(key);
    return it != values_.end() ? ofToFloat(it->second) : def;
}

void KeyValueRecord::getList(std::vector<std::string>& out, const std::string& key,
                             const std::string& delimiters) const
{
    auto it = values_.find(key);
    if (it != values_.end())
        splitString(out, it->second, delimiters, false);
}

void KeyValueRecord::setString(const std::string& key, const std::string& value)
{
    values_[key] = value;
}

void KeyValueRecord::setInt(const std::string& key, int value)
{
    values_[key] = fmt::format("{}", value);
}

void KeyValueRecord::setFloat(const std::string& key, float value)
{
    values_[key] = fmt::format("{:9.9f}", value);
}

void KeyValueRecord::setList(const std::string& key, const std::vector<std::string>& items, char separator)
{
    std::string joined;
    // Items "a" and "b" with ',' become "a,b"; an empty list still creates the key, with an empty
    // value.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += items[i];
    }
    values_[key] = joined;
}
