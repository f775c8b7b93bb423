/*
 * Checks that the host's language list, region and UTC offset follow the environment variables.
 * Each locale row installs its variables through a scoped object, queries HostLocale while that
 * object lives, and gets the previous values back when the row ends. The time zone test saves TZ
 * before its loop and restores it afterwards, because the environment belongs to the whole
 * process.
 */
#include "platform/host/HostLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Sets the locale variables of one case and restores the environment after it.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
    {
        set("LANGUAGE", language);
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
    ~LocaleEnvironment()
    {
        for (auto& [name, value] : saved_) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the variable changes, since getenv's pointer may not
        // survive setenv. The flag tells an unset variable from an empty one.
        saved_[name] = {old != nullptr, old ? old : ""};
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::pair<bool, std::string>> saved_;
};

} // namespace

TEST(HostLocaleTest, PreferredLanguagesAndRegion)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> languages;
        std::string region;
    };
    // Languages and region can come from different variables: "es_ES" in LC_MESSAGES with "de_DE"
    // in LANG gives language es but region DE. In "zh-Hans:fr_CA::C" the empty and "C" entries add
    // nothing.
    const Case cases[] = {
        {"pt_BR:en", nullptr, nullptr, nullptr, {"pt", "en"}, ""},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8@euro", {"de"}, "DE"},
        {nullptr, nullptr, nullptr, "C", {"en"}, ""},
        {nullptr, nullptr, nullptr, "POSIX", {"en"}, ""},
        {nullptr, nullptr, nullptr, nullptr, {"en"}, ""},
        {"", "", "", "", {"en"}, ""},
        {"zh-Hans:fr_CA::C", nullptr, nullptr, "ru_RU.UTF-8", {"zh", "fr"}, "RU"},
        {nullptr, "it_IT.UTF-8", "es_ES", "de_DE", {"it"}, "IT"},
        {nullptr, nullptr, "es_ES", "de_DE", {"es"}, "DE"},
        {nullptr, "C.UTF-8", nullptr, "de_DE", {"en"}, ""},
    };
    for (const Case& c : cases) {
        LocaleEnvironment environment(c.language, c.lcAll, c.lcMessages, c.lang);
        SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "-") + " LC_ALL=" +
                     (c.lcAll ? c.lcAll : "-") + " LANG=" + (c.lang ? c.lang : "-"));
        EXPECT_EQ(HostLocale::preferredLanguages(), c.languages);
        EXPECT_EQ(HostLocale::region(), c.region);
    }
}

TEST(HostLocaleTest, UtcOffsetFollowsTz)
{
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        long offset;
    };
    // POSIX TZ offsets count westward, so the sign flips: "IST-5:30" is 5 * 3600 + 30 * 60 = 19800
    // seconds east.
    for (const Case& c : {Case{"IST-5:30", 19800}, Case{"NST+3:30", -12600}, Case{"UTC0", 0}, Case{"EST+9", -32400}}) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(HostLocale::utcOffsetSeconds(), c.offset) << c.tz;
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
}
