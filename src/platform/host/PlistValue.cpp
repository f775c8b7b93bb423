/*
 * Holds a property-list value as a kind tag plus a field for each sort of content. The factories
 * set the tag and its field together, and the readers switch on the tag, converting where they can
 * and giving a neutral result otherwise. A dictionary owns a map of further values, so copying,
 * comparing and destroying recurse down the tree.
 */
#include "platform/host/PlistValue.h"

PlistValue::PlistValue(const PlistValue& other)
    : kind_(other.kind_), text_(other.text_), flag_(other.flag_), number_(other.number_),
      dict_(other.dict_ ? std::make_unique<PlistDict>(*other.dict_) : nullptr)
{
}

PlistValue& PlistValue::operator=(const PlistValue& other)
{
    if (this != &other) {
        // The full copy exists before anything here is released, so a value can be assigned from
        // an entry inside its own dictionary.
        PlistValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PlistValue::~PlistValue() = default;

PlistValue PlistValue::string(const std::string& text)
{
    PlistValue value;
    value.kind_ = Kind::String;
    value.text_ = text;
    return value;
}

PlistValue PlistValue::boolean(bool flag)
{
    PlistValue value;
    value.kind_ = Kind::Bool;
    value.flag_ = flag;
    return value;
}

PlistValue PlistValue::integer(long long number)
{
    PlistValue value;
    value.kind_ = Kind::Integer;
    value.number_ = number;
    return value;
}

PlistValue PlistValue::dictionary()
{
    PlistValue value;
    value.kind_ = Kind::Dict;
    value.dict_ = std::make_unique<PlistDict>();
    return value;
}

std::string PlistValue::asText() const
{
    switch (kind_) {
    case Kind::String:
        return text_;
    case Kind::Bool:
        return flag_ ? "1" : "0";
    case Kind::Integer:
        return std::to_string(number_);
    default:
        return std::string();
    }
}

bool PlistValue::textIsTrue(const std::string& text)
{
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            continue;
        // The first non-blank character settles it: " yes" and "10" are true, "01" and "-1" are
        // false.
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

bool PlistValue::asBool() const
{
    switch (kind_) {
    case Kind::Bool:
        return flag_;
    case Kind::Integer:
        return number_ != 0;
    case Kind::String:
        return textIsTrue(text_);
    default:
        return false;
    }
}

const PlistDict& PlistValue::entries() const
{
    static const PlistDict empty;
    // A moved-from value can keep the Dict kind with a null pointer, so both are tested.
    return kind_ == Kind::Dict && dict_ ? *dict_ : empty;
}

const PlistValue* PlistValue::find(const std::string& key) const
{
    if (kind_ != Kind::Dict || !dict_)
        return nullptr;
    auto found = dict_->find(key);
    // The pointer aims into the map and stays valid until that entry is erased or the dictionary
    // is replaced.
    return found == dict_->end() ? nullptr : &found->second;
}

void PlistValue::set(const std::string& key, const PlistValue& value)
{
    if (kind_ != Kind::Dict || !dict_)
        *this = dictionary();
    (*dict_)[key] = value;
}

bool PlistValue::erase(const std::string& key)
{
    if (kind_ != Kind::Dict || !dict_ || dict_->count(key) == 0)
        return false;
    return dict_->erase(key) != 0;
}

bool PlistValue::operator==(const PlistValue& other) const
{
    // No conversion happens here: integer(1) and boolean(true) differ although both read as "1".
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::String:
        return text_ == other.text_;
    case Kind::Bool:
        return flag_ == other.flag_;
    case Kind::Integer:
        return number_ == other.number_;
    case Kind::Dict:
        return entries() == other.entries();
    default:
        return true;
    }
}
