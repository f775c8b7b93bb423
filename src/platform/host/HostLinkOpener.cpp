/*
 * Checks an address against a short list of schemes, lengths and characters, then passes it to
 * xdg-open as a single argument. open() runs refusal() first, so a refused address reaches neither
 * the trace nor the opener, and only the reason is logged. An accepted one is traced without its
 * query even when the opener turns out to be missing.
 */
#include "platform/host/HostLinkOpener.h"

#include "core/Trace.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostTools.h"

namespace {

const char* const kOpener = "xdg-open";
constexpr size_t kWebAddressLimit = 2048;
constexpr size_t kMailLinkLimit = 32 * 1024;

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

namespace HostLinkOpener {

std::string refusal(const std::string& address)
{
    if (address.empty())
        return "empty address";
    size_t limit = 0;
    size_t minimum = 0;
    if (startsWithNoCase(address, "https://")) {
        limit = kWebAddressLimit;
        minimum = 9;
    } else if (startsWithNoCase(address, "http://")) {
        limit = kWebAddressLimit;
        minimum = 8;
    } else if (startsWithNoCase(address, "mailto:")) {
        limit = kMailLinkLimit;
        minimum = 7;
    } else {
        return "not an http, https or mailto address";
    }
    if (address.size() > limit)
        return "address too long";
    if (address.size() < minimum)
        return "address without a host";
    // Unsigned, because as negative chars the bytes of UTF-8 text above 0x7f would count as
    // control characters.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f)
            return "control character or space in the address";
    }
    return std::string();
}

bool available()
{
    return HostTools::available(kOpener);
}

std::string withoutQuery(const std::string& address)
{
    // Without a "?", find() gives npos and substr() keeps the whole address.
    return address.substr(0, address.find('?'));
}

bool open(const std::string& address, std::function<void(int)> onExit)
{
    std::string reason = refusal(address);
    if (!reason.empty()) {
        HostLog::write("open link: refused (%s)", reason.c_str());
        return false;
    }
    Trace::write("device", "open " + withoutQuery(address));
    if (!available()) {
        HostLog::line("open link: no xdg-open on PATH; nothing opened");
        return false;
    }
    return HostTools::run(kOpener, {address}, std::move(onExit));
}

} // namespace HostLinkOpener
