#pragma once

#include <string>
#include <vector>

// The user's locale as the environment gives it.
class HostLocale {
public:
    // Language codes in order of preference: the colon list of LANGUAGE, else the
    // first set of LC_ALL, LC_MESSAGES, LANG. Each entry loses its codeset and
    // modifier, "_" becomes "-" and the text is cut at the first "-" ("pt_BR"
    // gives "pt"). "C", "POSIX" or nothing at all gives "en".
    static std::vector<std::string> preferredLanguages();

    // The territory of LC_ALL, else of LANG ("pt_BR.UTF-8" gives "BR"); empty
    // when the locale names none.
    static std::string region();

    // Offset of local time from UTC in seconds, east positive (TZ is read again
    // on each call).
    static long utcOffsetSeconds();
};
