#pragma once

#include <functional>
#include <string>

// Hands addresses to the desktop's opener ("xdg-open"): only http and https
// addresses (at most 2,048 bytes) and mailto links (at most 32 KiB), without
// control characters or spaces; each is one argument of the opener, never a
// shell text. Every open is traced as "device open ADDRESS" (without its query).
namespace HostLinkOpener {

// Why the address is refused, or "" when it may be opened. The reason never
// quotes the address.
std::string refusal(const std::string& address);

// Opens the address; false with one log line (naming the reason) when it is
// refused or the opener is missing or cannot start. `onExit`, when given,
// hears the opener's exit code on the tools' reaper thread.
bool open(const std::string& address, std::function<void(int)> onExit = nullptr);

// Whether the opener is on PATH (looked up once per run).
bool available();

// The address up to its query ("?"), as traces show it.
std::string withoutQuery(const std::string& address);

} // namespace HostLinkOpener
