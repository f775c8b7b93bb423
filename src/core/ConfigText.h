#pragma once

#include <string>

// The rules of configuration text ("key value" lines) that tell whether a text
// can be trusted: the user file as the store writes it, and the text a server
// sends. The store's parser reads any text; these checks decide whether it
// should be read at all.
class ConfigText {
public:
    // A byte that no key or value holds: the C0 controls other than the tab,
    // and DEL. (The tab is white space of the format.)
    static bool isControl(char c);
    // The whole text is free of control bytes; with `lineBreaks`, line feeds
    // and carriage returns are allowed.
    static bool isFreeOfControls(const std::string& text, bool lineBreaks);

    // The user file reads exactly as the store writes it: every line a key
    // (no white space), one blank and a value, with no control byte, each
    // ended by a line feed. The empty text reads cleanly.
    static bool readsCleanly(const std::string& text);
    // A text a server sends reads as configuration: no control byte apart
    // from the line breaks (lines that hold no pair are skipped by the parser).
    static bool readsAsServerText(const std::string& text);
    // The text without its last line when that line is cut short (no line
    // feed after it).
    static std::string withoutCutLine(const std::string& text);
};
