#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The shared empty string: the default argument and empty result of many getters.
extern const std::string emptyString;

// ---- trimming and splitting

// A copy without leading and trailing white space (space, \t, \n, \v, \f, \r).
std::string trimString(const std::string& text);
// Remove leading (trimLeft) or trailing (trimRight) spaces and tabs in place. A text
// made only of spaces and tabs is left as it is.
void trimLeft(std::string& text);
void trimRight(std::string& text);
// Cuts `text` at every character of `delimiters` into `out` (emptied first); each
// piece is trimmed with trimLeft/trimRight. Empty pieces are dropped when skipEmpty.
void splitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters,
                 bool skipEmpty);

// ---- fields of a line (script lines, trace lines)

// The field as it is, or, when it is empty or holds white space, '"', '\\' or
// '#', in double quotes with '"' and '\\' escaped by a backslash.
std::string quoteField(const std::string& text);
// Cuts a line into fields (`out` emptied first) at spaces and tabs. A part in
// double quotes may hold spaces and tabs, and \" and \\ for a quote and a
// backslash; other backslashes are kept. An unquoted "#" that begins a field
// starts a comment, which ends the line. False, with a message in `error`, for
// a quote that is not closed.
bool splitFields(const std::string& line, std::vector<std::string>& out, std::string& error);

// ---- lists of numbers (pieces cut at " ,;", empty ones dropped)

// Stores the first n numbers into `array`; the rest of the array is untouched.
bool parseIntList(const std::string& text, int* array, int n);
bool parseFloatList(const std::string& text, float* array, int n);
// Appends every number to `out`.
bool parseFloatVector(const std::string& text, std::vector<float>& out);

// ---- strict number parsing: ok is true only when the whole text was used (an
// empty text counts as used). Out-of-range values are clamped.
long parseLong(const std::string& text, bool& ok);
unsigned long parseULong(const std::string& text, bool& ok);
// Hexadecimal with an optional "0x" prefix, digits in either case.
unsigned long parseHex(const std::string& text, bool& ok);
// parseHex limited to 32 bits (larger values read as 0xFFFFFFFF); `def` when the
// text is not completely hexadecimal. An empty text reads as 0.
unsigned int parseHexUInt(const std::string& text, unsigned int def);
// An unsigned decimal read as a flag: non-zero is true.
bool parseBool(const std::string& text, bool& ok);
// Two signed decimal numbers separated by white space; ok when both were read.
std::pair<long, long> parseLongPair(const std::string& text, bool& ok);
// Orders two texts without regard to ASCII case (negative, zero, positive).
int compareNoCase(const std::string& a, const std::string& b);

// ---- numbers and values to text
std::string longToString(long value);
std::string uintToString(unsigned int value);
std::string longPairToString(const std::pair<long, long>& value);
// Decimal, zero-padded to at least minDigits digits (0: no padding).
std::string ulongToString(unsigned long value, int minDigits = 0);
std::string toUpper(const std::string& text);
std::string toLower(const std::string& text);
// Percent-encodes every byte except A-Z, a-z, 0-9 and "-._~".
std::string urlEncode(const std::string& text);

// "x,y" -> (x, y, 0); without a "," both x and y are read from the whole text.
ofPoint pointFromString(const std::string& text);
// "x,y,width,height"; missing numbers read as 0.
ofRectangle rectFromString(const std::string& text);
// The form rectFromString reads: four numbers with 7 decimals joined by ",".
std::string rectToString(const ofRectangle& rect);

// A text in double quotes with quote and backslash escaped and a newline
// written as \n (the dump's field values).
std::string dumpQuoted(const std::string& text);

// A text as a JSON string: in double quotes, quote and backslash escaped,
// newline, return, tab, backspace and form feed by their short escapes, other
// control characters as \u00xx; other bytes (UTF-8) as they are.
std::string jsonQuoted(std::string_view text);
// The same, appended to `out`.
void appendJsonQuoted(std::string& out, std::string_view text);

// The value of a hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(char c);
