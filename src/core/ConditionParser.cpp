#include "core/ConditionParser.h"

#include "core/SymbolResolver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool conditionIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string conditionLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Reads the whole text as a decimal long, as strtol does (saturating).
bool conditionReadLong(const std::string& text, long& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(start, &end, 10);
    return end == start + text.size();
}

} // namespace

int compareConditionValues(const std::string& left, const std::string& right)
{
    long a = 0, b = 0;
    if (conditionReadLong(left, a) && conditionReadLong(right, b))
        return a < b ? -1 : (a > b ? 1 : 0);
    int order = std::strcmp(left.c_str(), right.c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

ConditionParser::ConditionParser(SymbolResolver* resolver) : resolver_(resolver) {}

bool ConditionParser::evaluate(const std::string& text)
{
    // The text ends at its first zero byte, as a C text would.
    text_ = text.substr(0, text.find('\0'));
    position_ = 0;
    stack_.clear();
    depth_ = 0;
    failed_ = false;
    bool value = expression();
    return !failed_ && value;
}

void ConditionParser::skipSpace()
{
    while (!atEnd() && conditionIsSpace(text_[position_]))
        ++position_;
}

std::string ConditionParser::token()
{
    size_t start = position_;
    while (!atEnd() && !conditionIsSpace(text_[position_]) && text_[position_] != ')')
        ++position_;
    std::string word = text_.substr(start, position_ - start);
    skipSpace();
    if (resolver_ != nullptr && !word.empty() && word[0] == '$')
        word = resolver_->resolve(word);
    return word;
}

bool ConditionParser::expression()
{
    size_t base = stack_.size();
    stack_.push_back({0, 0, false});
    bool current = term();
    while (!failed_) {
        skipSpace();
        int code = 0, priority = 0;
        if (!atEnd() && text_[position_] == '*') {
            code = 1;
            priority = 2;
            ++position_;
        } else if (!atEnd() && text_[position_] == '|') {
            code = 2;
            priority = 1;
            ++position_;
        }
        while (stack_.back().priority >= priority) {
            Pending top = stack_.back();
            stack_.pop_back();
            if (top.code == 0)
                return current;
            current = top.code == 2 ? (top.value || current) : (top.value && current);
        }
        stack_.push_back({code, priority, current});
        current = term();
    }
    stack_.resize(base);
    return false;
}

bool ConditionParser::term()
{
    skipSpace();
    if (atEnd() || (text_[position_] != '!' && text_[position_] != '('))
        return comparison();
    if (++depth_ > kMaxDepth) {
        failed_ = true;
        return false;
    }
    bool value = false;
    if (text_[position_] == '!') {
        ++position_;
        value = !term();
    } else {
        ++position_;
        value = expression();
        if (!failed_) {
            skipSpace();
            if (!atEnd() && text_[position_] == ')')
                ++position_;
            else
                failed_ = true; // a missing ")" fails every enclosing group too
        }
    }
    --depth_;
    return !failed_ && value;
}

bool ConditionParser::comparison()
{
    skipSpace();
    std::string left = conditionLower(token());
    std::string op = token();
    std::string right = conditionLower(token());
    if (op == "==" || op == "=")
        return left == right;
    if (op == "!=")
        return left != right;
    if (op == "@")
        return left.find(right) != std::string::npos;
    if (op == "!@")
        return left.find(right) == std::string::npos;
    if (op == ">")
        return compareConditionValues(left, right) > 0;
    if (op == "<")
        return compareConditionValues(left, right) < 0;
    if (op == ">=")
        return compareConditionValues(left, right) >= 0;
    if (op == "<=")
        return compareConditionValues(left, right) <= 0;
    return false;
}
