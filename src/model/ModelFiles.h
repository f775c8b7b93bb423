#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

// Shared reading steps of the package data files (game file, episodes, elements,
// reactions). None of them reports an error: a missing or unparsable file is
// simply a document without a root. A file that cannot be read now (its read
// failed for a cause of the process, Device::ResourceRead::Unavailable) is no
// empty file: it is named in `unreadable`, and its reader builds nothing.

// A data file that cannot be read now, and why; an empty path for none.
struct UnreadableData {
    std::string path;
    std::string why;
};

// Reads the bundle file at `path` through the process-wide Device.
bool readModelText(const std::string& path, std::string& text, UnreadableData& unreadable);
// readModelText, parsed with the bounded XML reader. Returns whether the
// document has a root.
bool readModelXml(const std::string& path, TiXmlDocument& document, UnreadableData& unreadable);

// An integer attribute read as a leading decimal number (optional white space
// and sign, then digits; values past the int range are clamped). A missing
// attribute, or one that does not begin with a number, gives `def`.
int readLeadingIntAttr(const TiXmlElement* element, const char* name, int def);

// Keeps the text of a state file of the documents folder that could not be read
// beside it, under its path followed by ".unreadable" (".unreadable.2" ... when
// copies kept before are there: none is replaced), so that the next write does
// not lose it; one log line says what happened. `owner` names who reads
// the file ("package main_game_1", "discovered elements"). False when the copy
// could not be written.
bool keepUnreadableFile(const std::string& owner, const std::string& path, const std::string& text);
