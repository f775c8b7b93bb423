#pragma once

#include <string>

// The text with every "|" removed (applied to localised share, notification and
// encyclopedia texts).
std::string removeBarCharacters(const std::string& text);

// The text with every two-character sequence backslash-n replaced by a newline.
std::string expandNewlineEscapes(const std::string& text);
