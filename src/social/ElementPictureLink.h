#pragma once

#include <string>

// The address of an element's picture for sharing: the picture server, the
// short game id, the language (lower case) and the element's name (lower
// case, blanks as "_").
std::string makeElementPictureLink(const std::string& elementName);
