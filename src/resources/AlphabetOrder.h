#pragma once

#include <map>
#include <string>

// The sort order of the current language, read from its "alphabet.xml": texts
// whose key is listed come first in the listed order, the others follow in byte
// order. In lexical mode the key of a text is its first letter, else the whole
// text.
class AlphabetOrder {
public:
    // The current language's order (the process-wide localisation's), or a
    // lexical one with nothing listed while there is no localisation.
    static const AlphabetOrder& current();

    // Lexical, nothing listed.
    void reset();
    // Empties the order and reads "alphabet.xml" at the path (through the
    // Device); without an "Alphabet" element the lexical flag stays as it is.
    void load(const std::string& path);

    bool isLexical() const { return lexical_; }
    // The first UTF-8 character of the text in lexical mode, else the text.
    std::string sortKey(const std::string& text) const;
    bool less(const std::string& a, const std::string& b) const;
    // less() of the localised, letter-converted texts of two keys.
    bool lessByKeys(const std::string& keyA, const std::string& keyB) const;

    // The rank of a listed key, -1 when it is not listed.
    int rankOf(const std::string& key) const;

private:
    bool lexical_ = true;
    std::map<std::string, int> ranks_;
};

// True when the element name `a` sorts before `b` by their texts in the
// current language, converted through its letter map, in the order given
// (lessByKeys); meant for a stable sort of element lists.
bool compareLocalizedNames(const AlphabetOrder& order, const std::string& a, const std::string& b);
