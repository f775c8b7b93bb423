#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "core/TextFormat.h"
#include "resources/Localization.h"
#include "resources/TextEscapes.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kRoot = BuildPaths::fixturesDir() + "/localization";

const char* kTablePrefix = "<?xml version=\"1.0\"?>\n<Localization>\n";

// Keys and values go into the XML unescaped, so they must not contain characters such as & or <.
std::string table(const std::map<std::string, std::string>& entries)
{
    std::string text = kTablePrefix;
    for (const auto& [key, value] : entries)
        text += "<String name=\"" + key + "\">" + value + "</String>\n";
    return text + "</Localization>\n";
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new NullDevice;
        Device::setInstance(device);
    }
    void TearDown() override
    {
        // A test may install a Localization that lives on its own stack. Clearing the pointer
        // keeps the next test from starting with a dead object.
        Localization::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    NullDevice* device = nullptr;
};

} // namespace

TEST_F(LocalizationTest, DefaultLanguageFromTheFirstPreferredLanguageOnly)
{
    TempDir plain;
    plain.write("EN/interface.xml", table({{"A", "a"}}));
    plain.write("BR/interface.xml", table({{"A", "a"}}));
    TempDir withPortuguese;
    withPortuguese.write("EN/interface.xml", table({{"A", "a"}}));
    withPortuguese.write("PT/interface.xml", table({{"A", "a"}}));

    struct Case {
        const char* name;
        std::string root;
        std::vector<std::string> preferred;
        std::string want;
    };
    // The fixture root and the plain one both offer BR and EN, yet "pt" gives BR only in the
    // first, so the mapping comes from the root's own files. In the third row PT exists, but as
    // the second preference it is passed over for the default.
    const Case cases[] = {
        {"substitution", kRoot, {"pt", "en"}, "BR"},
        {"no substitution file", plain.path(), {"pt", "en"}, "EN"},
        {"second preference unused", withPortuguese.path(), {"de", "pt"}, "EN"},
        {"first preference known", kRoot, {"br", "pt"}, "BR"},
        {"no preferences", kRoot, {}, "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->preferredLanguages = c.preferred;
        Localization localization(c.root, "en");
        EXPECT_EQ(localization.getDefaultLanguage(), c.want);
        // The preference changes after the first call, and the answer must not follow it. The next
        // case builds a new object and so starts afresh.
        device->preferredLanguages = {"de"};
        EXPECT_EQ(localization.getDefaultLanguage(), c.want) << "computed once";
    }
}

TEST_F(LocalizationTest, LanguagesAreFoldersWithANonEmptyMainFile)
{
    Localization localization(kRoot, "EN");
    EXPECT_EQ(localization.scanLanguages(), (std::set<std::string>{"BR", "EN"}));
    // Codes are reported in upper case, but the path keeps the folder's spelling on disk, which
    // matters on file systems that distinguish case.
    EXPECT_EQ(localization.getLanguageFolder("br"), kRoot + "/br");
    EXPECT_EQ(localization.getLanguageFolder("Br"), kRoot + "/br");
    // A code without a folder resolves to the default language.
    EXPECT_EQ(localization.resolveLanguage("de"), "EN");
    EXPECT_EQ(localization.resolveLanguage("br"), "BR");

    localization.setLanguage("BR", nullptr);
    EXPECT_EQ(localization.getString("LOCKED"), "Bloqueado");
    EXPECT_EQ(localization.currentLanguageFolder(), kRoot + "/br");

    // Another main file name: only folders holding it are languages.
    Localization prices(kRoot, "EN");
    prices.setMainFileName("more.xml");
    // The root is given again after the name has changed, and the scan then looks for the new
    // file. BR drops out because its folder has no "more.xml".
    prices.setRootFolder(kRoot);
    EXPECT_EQ(prices.scanLanguages(), (std::set<std::string>{"EN"}));
}

TEST_F(LocalizationTest, FirstGenericTableWinsAndOverridesReplace)
{
    struct Case {
        const char* name;
        std::string gameId;
        std::string platform;
        std::string shared, game, platformText;
    };
    // Against the first row, each other row changes the game id or the platform, so a differing
    // text can be traced to that one setting. SHARED stays the same throughout: a later generic
    // table doesn't replace a key that is already defined.
    const Case cases[] = {
        {"generic", "other", "IPHONE", "from interface", "generic game text", "generic platform text"},
        {"game id in the file name", "zemble", "IPHONE", "from interface", "zemble game text",
         "generic platform text"},
        {"listed platform", "other", "IPAD", "from interface", "generic game text", "tablet platform text"},
        {"platform is matched exactly", "other", "IPHONE_DEV ", "from interface", "generic game text",
         "generic platform text"},
        {"empty game id overrides nothing", "", "IPHONE", "from interface", "generic game text",
         "generic platform text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are in place before setLanguage, which picks the tables to load.
        device->gameId = c.gameId;
        device->platform = c.platform;
        Localization localization(kRoot, "EN");
        localization.setLanguage("en", nullptr);
        EXPECT_EQ(localization.getString("SHARED"), c.shared);
        EXPECT_EQ(localization.getString("GAME_TEXT"), c.game);
        EXPECT_EQ(localization.getString("PLATFORM_TEXT"), c.platformText);
        EXPECT_EQ(localization.getString("ONLY_MORE"), "More only");
    }
}

TEST_F(LocalizationTest, LookUpsLinksAndNewlines)
{
    Localization localization(kRoot, "EN");
    localization.setLanguage("EN", nullptr);
    EXPECT_EQ(localization.getLanguage(), "EN");
    // The value holds a backslash and an n in the file and comes back with a real line break.
    EXPECT_EQ(localization.getString("TWO_LINES"), "first\nsecond");
    // Keys are matched after the same conversion, so callers ask with a real line break.
    EXPECT_EQ(localization.getString("KEY\nWITH_BREAK"), "broken key");
    // A missing key returns itself unless the caller asks for an empty string.
    EXPECT_EQ(localization.getString("MISSING"), "MISSING");
    EXPECT_EQ(localization.getString("MISSING", Localization::kEmptyWhenMissing), "");
    EXPECT_EQ(localization.getString("BROKEN"), "BROKEN") << "an unparsable table adds nothing";
    EXPECT_EQ(localization.getLink("water"), "https://example.org/wiki/Water");
    EXPECT_EQ(localization.getLink("fire"), "https://example.org/wiki/Fire\\n") << "links keep their text";
    EXPECT_EQ(localization.getLink("earth"), "");
    EXPECT_EQ(localization.getString("water"), "water") << "links are not strings";
    EXPECT_EQ(localization.getLetters().convert("Æé"), "AEe");
}

TEST_F(LocalizationTest, SwitchingLanguages)
{
    Localization localization(kRoot, "EN");
    CharsetRetriever collector;
    localization.setLanguage("en", &collector);
    EXPECT_GT(collector.size(), 0u);
    std::string collected = collector.toString();
    EXPECT_NE(collected.find('L'), std::string::npos);
    EXPECT_EQ(collected.find('Z'), std::string::npos) << "keys are not collected";

    // The current code again: no reload, no collector call.
    CharsetRetriever untouched;
    localization.setLanguage("EN", &untouched);
    EXPECT_EQ(untouched.size(), 0u);

    // A code without a folder: the default's texts, the code reported.
    localization.setLanguage("de", nullptr);
    EXPECT_EQ(localization.getLanguage(), "DE");
    EXPECT_EQ(localization.getString("LOCKED"), "Locked");
    EXPECT_EQ(localization.currentLanguageFolder(), kRoot + "/EN");

    // A language without "alphabet.xml" leaves no letters or sort order behind.
    EXPECT_EQ(localization.getAlphabetOrder().rankOf("B"), 0);
    localization.setLanguage("br", nullptr);
    EXPECT_EQ(localization.getString("LOCKED"), "Bloqueado");
    // This key exists in English only. Getting the key back shows that the old texts were dropped
    // and that BR doesn't fall back to the default language.
    EXPECT_EQ(localization.getString("TWO_LINES"), "TWO_LINES");
    EXPECT_EQ(localization.getLink("water"), "");
    EXPECT_EQ(localization.getAlphabetOrder().rankOf("B"), -1);
    EXPECT_TRUE(localization.getAlphabetOrder().isLexical());
    EXPECT_EQ(localization.getLetters().size(), 0u);
}

TEST_F(LocalizationTest, MissingRootGivesDefaultsOnly)
{
    Localization localization(kRoot + "/nowhere", "EN");
    EXPECT_TRUE(localization.scanLanguages().empty());
    EXPECT_EQ(localization.getDefaultLanguage(), "EN");
    // With no folder to load from, the code is still taken over and reported, while look-ups
    // return their keys and the folder is empty.
    localization.setLanguage("RU", nullptr);
    EXPECT_EQ(localization.getLanguage(), "RU");
    EXPECT_EQ(localization.getString("LOCKED"), "LOCKED");
    EXPECT_EQ(localization.currentLanguageFolder(), "");
}

TEST_F(LocalizationTest, RandomKeyWithPrefix)
{
    Localization localization(kRoot, "EN");
    localization.setLanguage("EN", nullptr);
    std::set<std::string> seen;
    // With two matching keys, 200 draws make it practically certain that both appear, as long as
    // the choice is roughly even.
    for (int i = 0; i < 200; ++i)
        seen.insert(localization.randomKeyWithPrefix("TIP_"));
    EXPECT_EQ(seen, (std::set<std::string>{"TIP_ONE", "TIP_TWO"}));
    EXPECT_EQ(localization.randomKeyWithPrefix("NOPE"), "");
    EXPECT_EQ(localization.getRandomStringWithPrefix("NOPE"), "");
    // This variant returns the text of the chosen key, not the key, and which one is left to
    // chance.
    std::string text = localization.getRandomStringWithPrefix("TIP_");
    EXPECT_TRUE(text == "Tip one" || text == "Tip two") << text;
}

// For each count, every candidate key is present; removing the winner each time
// must reveal the next candidate, down to the plain key and then the key itself.
TEST_F(LocalizationTest, PluralCandidatesInOrder)
{
    struct Case {
        int32_t count;
        std::vector<std::string> candidates;
    };
    // The last digit picks the form. Counts of one digit skip the "x" form: 2 tries 2K. Larger
    // ones try it first: 25 tries x5K, then 5K. A tens digit of 1 drops the plain digit form, so
    // 12 goes from x2K to 1xK and 111 from x1K to 1xK. Counts 1 and 2 never reach 1xK. The sign is
    // ignored; INT_MIN ends in 8 and has no positive counterpart in 32 bits, so it can't simply be
    // negated.
    const Case cases[] = {
        {1, {"1K"}},
        {2, {"2K"}},
        {12, {"x2K", "1xK"}},
        {21, {"x1K", "1K", "1xK"}},
        {25, {"x5K", "5K", "1xK"}},
        {0, {"0K", "1xK"}},
        {-3, {"3K", "1xK"}},
        {111, {"x1K", "1xK"}},
        {INT_MIN, {"x8K", "8K", "1xK"}},
    };
    std::map<std::string, std::string> all;
    for (int digit = 0; digit < 10; ++digit) {
        all["x" + std::to_string(digit) + "K"] = "";
        all[std::to_string(digit) + "K"] = "";
    }
    all["1xK"] = "";
    all["K"] = "";
    // The prefix makes each text differ from its key, because an entry equal to its key counts as
    // missing.
    for (auto& [key, text] : all)
        text = "got " + key;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A copy for each case, since winners are erased from it as the case proceeds.
        std::map<std::string, std::string> entries = all;
        std::vector<std::string> expected = c.candidates;
        expected.push_back("K");
        for (const std::string& want : expected) {
            // The table is read when the language is set, so each removal needs a new file and a
            // new Localization.
            TempDir root;
            root.write("EN/interface.xml", table(entries));
            Localization localization(root.path(), "EN");
            Localization::setInstance(&localization);
            localization.setLanguage("EN", nullptr);
            EXPECT_EQ(Localization::getPluralString("K", c.count), "got " + want);
            entries.erase(want);
            // The instance is a local of this loop body, so it is uninstalled before it goes out
            // of scope.
            Localization::setInstance(nullptr);
        }
    }

    // No instance: the plain key. An entry whose text is its own key is missing.
    EXPECT_EQ(Localization::getPluralString("K", 5), "K");
    TempDir root;
    // 5K is skipped because its text is its own key, so 5 goes on to 1xK.
    root.write("EN/interface.xml", table({{"5K", "5K"}, {"1xK", "many"}}));
    Localization localization(root.path(), "EN");
    Localization::setInstance(&localization);
    localization.setLanguage("EN", nullptr);
    EXPECT_EQ(Localization::getPluralString("K", 5), "many");
    // The plural text can serve as part of a format string, with the count passed separately.
    EXPECT_EQ(formatText(Localization::getPluralString("K", 5) + " %d", 5), "many 5");
}

TEST(TextEscapes, BarsAndNewlines)
{
    // Bars are removed wherever they stand, including doubled and trailing ones.
    EXPECT_EQ(removeBarCharacters("a|b||c|"), "abc");
    EXPECT_EQ(removeBarCharacters(""), "");
    // Only a backslash followed by n is converted. Of two backslashes before an n, the first stays
    // and the second joins the n to form the line break; a lone one at the end is kept.
    EXPECT_EQ(expandNewlineEscapes("a\\nb\\\\nc\\"), "a\nb\\\nc\\");
}
