#pragma once

#include "types/ofPoint.h"

#include <cstddef>
#include <functional>
#include <string>

#include <tinyxml.h>

// ---- the bounded reader: the only way from a text into TinyXML

// Texts longer than this are refused.
constexpr size_t kXmlMaxTextBytes = 16u * 1024u * 1024u;
// Texts whose elements nest deeper than this are refused.
constexpr int kXmlMaxDepth = 256;

// Parses `text` into `document` (cleared first). A text that is too long or nested
// too deeply is refused with one log line naming `source`; a refused or unparsable
// text leaves a document without a root. Returns whether the document has a root.
bool xmlParseDocument(TiXmlDocument& document, const std::string& text, const std::string& source = std::string());

// The deepest element nesting TinyXML would reach on `text`, counting only up to
// `limit + 1` (a quick scan that never recurses).
int xmlNestingDepth(const std::string& text, int limit = kXmlMaxDepth);

// ---- the printer: one tab per level, no declaration
std::string xmlPrint(const TiXmlNode& node);

// ---- readers: never fail; a null element, an empty name or a missing attribute
// gives the default. Numbers are read from the start of the text.
std::string xmlAttrString(const TiXmlElement* element, const std::string& name, const std::string& def);
int xmlAttrInt(const TiXmlElement* element, const std::string& name, int def);
// Read as a number: non-zero is true ("true" reads as 0).
bool xmlAttrBool(const TiXmlElement* element, const std::string& name, bool def);
// Hexadecimal with or without "0x" (colours 0xAARRGGBB); the default when the text
// is not completely hexadecimal, 0 for an empty text.
unsigned int xmlAttrUInt(const TiXmlElement* element, const std::string& name, unsigned int def);
float xmlAttrFloat(const TiXmlElement* element, const std::string& name, float def);
// "a" gives a; "a, b" a uniformly random value between a and b.
float xmlAttrRandomFloat(const TiXmlElement* element, const std::string& name, float def);
// "x, y": the pieces present replace the default's x and y; z is the default's.
ofPoint xmlAttrPoint(const TiXmlElement* element, const std::string& name, const ofPoint& def);
// x from name + "_x", y from name + "_y"; z is the default's.
ofPoint xmlAttrPointXY(const TiXmlElement* element, const std::string& name, const ofPoint& def);
// The element's first child when it is text, else the default.
std::string xmlText(const TiXmlElement* element, const std::string& def);
int xmlTextInt(const TiXmlElement* element, int def);
bool xmlTextBool(const TiXmlElement* element, bool def);
float xmlTextFloat(const TiXmlElement* element, float def);

// ---- writers
// A new last child element; null (nothing created) for a null node or empty name.
TiXmlElement* xmlAppendElement(TiXmlNode* node, const std::string& name);
// Appends a text child (nothing for a null node or empty text); returns the node.
TiXmlNode* xmlAppendText(TiXmlNode* node, const std::string& text);
TiXmlNode* xmlAppendInt(TiXmlNode* node, int value);
TiXmlNode* xmlAppendBool(TiXmlNode* node, bool value);

// ---- texts that must read back exactly (what a saved file keeps of outside data)
// TinyXML folds the spaces of an element's text on reading (those at either end
// and runs of them), and XML 1.0 holds no control byte. A text that holds one,
// or such spaces, is written as Base64 with the attribute encoding="base64" on
// its element; any other text as it is. `xmlExactText` undoes it (an element
// without the attribute reads as before).
TiXmlElement* xmlAppendExactText(TiXmlElement* element, const std::string& text);
std::string xmlExactText(const TiXmlElement* element, const std::string& def);
// Whether the text reads back from an element unchanged when written as it is.
bool xmlTextReadsBack(const std::string& text);

// ---- time spans
// Flags for formatTimeSpan: bit 0 shows hours, minutes and seconds.
constexpr int kTimeSpanFull = 1;
// The text of a span: days and hours, or hours and minutes (with a colon that
// blinks through the label colour markup), or minutes and seconds, or seconds.
// The unit words are the localised keys "FORMAT_TIME_DAY" ... "FORMAT_TIME_SECOND"
// (ServiceHooks::localize; the keys themselves without a program).
std::string formatTimeSpan(long seconds, unsigned int colour, int flags);

// ---- alignment codes: horizontal bits 0-3, vertical bits 4-7, mode bits 8-11
constexpr unsigned int kAlignWest = 0x1;
constexpr unsigned int kAlignCentreH = 0x2;
constexpr unsigned int kAlignEast = 0x3;
constexpr unsigned int kAlignNorth = 0x10;
constexpr unsigned int kAlignCentreV = 0x20;
constexpr unsigned int kAlignSouth = 0x30;
constexpr unsigned int kAlignSmooth = 0x100;
constexpr unsigned int kAlignSnapped = 0x200;

// The code of an alignment keyword ("NW", "C", "Cs", ...); 0x200 for anything else.
unsigned int parseAlign(const std::string& keyword);
unsigned int alignHorizontal(unsigned int code);
unsigned int alignVertical(unsigned int code);
unsigned int alignMode(unsigned int code);
