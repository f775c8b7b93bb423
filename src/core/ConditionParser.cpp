/*
 * Evaluates a condition while reading it, without building a tree. expression() joins terms by
 * operator priority, term() deals with "!" and parentheses and calls back into expression(), and
 * comparison() reads the three tokens of a comparison. They share the position, the stack of
 * pending operators and the failure flag, which evaluate() resets, so one object handles one
 * condition at a time.
 */
#include "core/ConditionParser.h"

#include "core/StringUtils.h"
#include "core/SymbolResolver.h"

#include <cctype>
#include <cstring>

namespace {

// White space of the C locale: space, \t, \n, \v, \f, \r.
bool conditionIsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// "10" against "9" compares as numbers and gives 1; "10" against "9a" compares as bytes and gives
// -1.
int compareConditionValues(const std::string& left, const std::string& right)
{
    // Whole decimal integers as strtol reads them (saturating); the empty text is 0.
    bool leftIsNumber = false, rightIsNumber = false;
    long a = parseLong(left, leftIsNumber);
    long b = parseLong(right, rightIsNumber);
    if (leftIsNumber && rightIsNumber)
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

// Operators need white space before them, since a token ends just at white space or ")": "a==b" is
// a single token. The resolver receives the word with its "$".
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
    // The marker has priority 0, so the loop below stops at it and never pops the operators of an
    // enclosing group.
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
        // Pending operators of equal or higher priority are applied first. For "A | B * C", "*"
        // (2) does not pop "|" (1), so B waits on top of A; the end of the text (0) then applies
        // "and", then "or", and last meets the marker, which returns the result.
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
    // Reached on failure alone: drops what this level left on the stack.
    stack_.resize(base);
    return false;
}

bool ConditionParser::term()
{
    skipSpace();
    if (atEnd() || (text_[position_] != '!' && text_[position_] != '('))
        return comparison();
    // Both "!" and "(" count as a level, which bounds the recursion: 64 open levels pass, the 65th
    // fails. The count is not lowered on this path, as evaluate() resets it.
    if (++depth_ > kMaxDepth) {
        failed_ = true;
        return false;
    }
    bool value = false;
    if (text_[position_] == '!') {
        ++position_;
        // Binds to the next term alone: "!a == 1 * b == 2" negates just the first comparison.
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
    // A failed inner term returns false, which "!" turns into true; testing failed_ keeps the
    // result false.
    return !failed_ && value;
}

bool ConditionParser::comparison()
{
    skipSpace();
    // Operands are lowered after "$" names are resolved, so comparisons ignore the case of
    // resolved values too. The three reads are separate statements because each moves position_.
    std::string left = toLower(token());
    std::string op = token();
    std::string right = toLower(token());
    if (op == "==" || op == "=")
        return left == right;
    if (op == "!=")
        return left != right;
    // An empty right side is found in any left side, so "@" is then true.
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
