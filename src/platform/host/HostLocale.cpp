/*
 * Derives languages, region and UTC offset from the process environment and the C library's time
 * zone data. Locale names are cut down by the shared helpers, so "pt_BR.UTF-8" yields language
 * "pt" and region "BR". Nothing is cached; each call reads the variables again.
 */
#include "platform/host/HostLocale.h"

#include <cstdlib>
#include <ctime>

namespace hostlocale_detail {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "pt_BR.UTF-8@euro" -> "pt_BR"
std::string withoutCodesetAndModifier(const std::string& locale)
{
    size_t cut = locale.find_first_of(".@");
    return cut == std::string::npos ? locale : locale.substr(0, cut);
}

std::string languageOf(const std::string& entry)
{
    std::string name = withoutCodesetAndModifier(entry);
    // Compared after the codeset is cut, so "C.UTF-8" also counts as naming no language.
    if (name == "C" || name == "POSIX")
        return std::string();
    for (char& c : name)
        if (c == '_')
            c = '-';
    size_t dash = name.find('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

} // namespace hostlocale_detail

std::vector<std::string> HostLocale::preferredLanguages()
{
    std::vector<std::string> entries;
    std::string list = hostlocale_detail::variable("LANGUAGE");
    if (!list.empty()) {
        size_t start = 0;
        // The <= lets an empty list end through: "de:" gives "de" and "", and the empty entry is
        // dropped below.
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            if (colon == std::string::npos)
                colon = list.size();
            entries.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    } else {
        // The first variable that is set and not empty wins; the later ones are not consulted.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            std::string value = hostlocale_detail::variable(name);
            if (!value.empty()) {
                entries.push_back(value);
                break;
            }
        }
    }
    // Order is kept and repeats stay: "pt_BR:pt" gives "pt" twice.
    std::vector<std::string> languages;
    for (const std::string& entry : entries) {
        std::string language = hostlocale_detail::languageOf(entry);
        if (!language.empty())
            languages.push_back(language);
    }
    // Callers can rely on at least one language, even under the "C" locale.
    if (languages.empty())
        languages.push_back("en");
    return languages;
}

std::string HostLocale::region()
{
    std::string locale = hostlocale_detail::variable("LC_ALL");
    if (locale.empty())
        locale = hostlocale_detail::variable("LANG");
    std::string name = hostlocale_detail::withoutCodesetAndModifier(locale);
    size_t underscore = name.find('_');
    // Empty when the name has no underscore, as with "C" or "de".
    return underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
}

long HostLocale::utcOffsetSeconds()
{
    // localtime_r need not read TZ itself, so the zone is loaded first.
    tzset();
    time_t now = std::time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return 0;
    // Seconds east of UTC with daylight saving included: 3600 for UTC+1, negative to the west.
    return local.tm_gmtoff;
}
