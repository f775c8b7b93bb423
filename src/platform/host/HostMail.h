#pragma once

#include <string>

// Mail handed to the desktop's mail program as an RFC 6068 "mailto:" link.
namespace HostMail {

// The HTML body as plain text: tags dropped, "<br>" and the ends of blocks
// (p, div, li, tr, h1-h6) break lines, `<a href="X">Y</a>` gives "Y (X)",
// entities decoded, trailing line breaks dropped. Lines break as "\r\n".
std::string htmlToText(const std::string& html);

// UTF-8 bytes percent-encoded: everything but unreserved characters.
std::string percentEncode(const std::string& text);

// A header field from data: CR and LF become spaces.
std::string singleLine(const std::string& text);

// Whether the recipient is one plain address (no space, ",", "?", "&", "%",
// "<", ">", quote or control character; one "@" with text on both sides).
bool isPlainAddress(const std::string& recipient);

// "mailto:TO?subject=S&body=B" with the fields encoded; the recipient as given
// (checked by the caller).
std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& textBody);

// The support attachment's scramble (its own inverse): the byte at each even
// position 2k is combined by exclusive or with key[L - 1 - (k mod L)]. An
// empty key leaves the data unchanged and answers false.
bool scramble(std::string& data, const std::string& key);

} // namespace HostMail
