#pragma once

#include <string>
#include <vector>

class SymbolResolver;

// Orders two condition values: as numbers when both texts are whole decimal
// integers (the empty text reads as 0), otherwise byte-wise. Negative, zero or
// positive, like strcmp.
int compareConditionValues(const std::string& left, const std::string& right);

// Evaluates the boolean expressions of "show_if", "create_if", "unlocked_if" and
// the like: comparisons "left OP right" (OP one of == = != @ !@ > < >= <=)
// joined by "*" (and) and "|" (or), with "!" and parentheses. Every term is
// evaluated (no short-circuit). A text that is not a valid expression, or one
// nested deeper than kMaxDepth, is false.
class ConditionParser {
public:
    static constexpr int kMaxDepth = 64;

    // `resolver` (not owned, may be null) replaces tokens starting with "$".
    explicit ConditionParser(SymbolResolver* resolver);

    bool evaluate(const std::string& text);

private:
    struct Pending {
        int code;      // 0 bottom marker, 1 and, 2 or
        int priority;  // 0 bottom marker, 2 and, 1 or
        bool value;    // the left operand
    };

    bool expression();
    bool term();
    bool comparison();
    std::string token();
    void skipSpace();
    bool atEnd() const { return position_ >= text_.size(); }

    std::string text_;
    size_t position_ = 0;
    SymbolResolver* resolver_ = nullptr;
    std::vector<Pending> stack_;
    int depth_ = 0;
    // Set by a missing ")" or too deep a nesting; the whole condition is then false.
    bool failed_ = false;
};
