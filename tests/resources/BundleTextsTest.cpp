// The sample bundle's texts read through the localisation service.
#include "addons/ofxDirList.h"
#include "core/Device.h"
#include "core/TextFormat.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Set during static initialisation, before main runs, and used both by the fixture's member and by
// the extra phone object in a test below.
const std::string kRoot = BuildPaths::bundleDir() + "/localization";

// GoogleTest builds a new fixture for each test, so every test starts with a tablet device and an
// English service, whatever language or platform an earlier test chose.
class BundleTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer is kept so that a test can change the platform after set-up.
        device = new NullDevice;
        device->gameId = "ZembleOrin";
        device->platform = "IPAD";
        Device::setInstance(device);
        Localization::setInstance(&localization);
    }
    void TearDown() override
    {
        Localization::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    NullDevice* device = nullptr;
    Localization localization{kRoot, "EN"};
};

} // namespace

TEST_F(BundleTexts, RussianPluralForms)
{
    localization.setLanguage("RU", nullptr);
    struct Case { int count; const char* want; };
    // The last two digits choose the form. 1 and 21 take the singular, 2 and 22 the form for two
    // to four, 0 and 5 the general plural. 11 and 112 are the exceptions: they end in 1 and 2, but
    // 11 and 12 as last two digits take the general plural.
    const Case cases[] = {
        {1, "Открыт 1 элемент"},    {2, "Открыто 2 элемента"},    {5, "Открыто 5 элементов"},
        {11, "Открыто 11 элементов"}, {21, "Открыт 21 элемент"},  {22, "Открыто 22 элемента"},
        {0, "Открыто 0 элементов"},  {112, "Открыто 112 элементов"},
    };
    // The count is passed twice: once to choose the plural form, once to fill the number into it.
    for (const Case& c : cases)
        EXPECT_EQ(formatText(Localization::getPluralString("ELEMENTS_OPENED", c.count), c.count), c.want) << c.count;
}

TEST_F(BundleTexts, BothLanguagesHoldTheSameKeys)
{
    EXPECT_EQ(localization.scanLanguages(), (std::set<std::string>{"EN", "RU"}));
    localization.setLanguage("EN", nullptr);
    // Copied by value, because the same service object is switched to Russian before the two
    // tables are compared.
    std::map<std::string, std::string> english = localization.getStrings();
    localization.setLanguage("RU", nullptr);
    std::map<std::string, std::string> russian = localization.getStrings();
    for (const auto& [key, text] : english)
        EXPECT_EQ(russian.count(key), 1u) << key;
    EXPECT_EQ(russian.at("LOCKED"), "Закрыто");
    EXPECT_EQ(russian.at("Fire"), "Огонь");
    // The fixture's IPAD platform selects this text; the phone wording is checked at the end.
    EXPECT_EQ(russian.at("CONTROLS_HINT"), "Перетащите элемент на другой на большом экране.") << "tablet table";
    EXPECT_EQ(russian.at("GAME_TITLE"), "Зембле Орин") << "game table";
    EXPECT_EQ(russian.at("MULTI_LINE"), "Первая строка\nВторая строка");
    EXPECT_FALSE(localization.getLink("Fire").empty());
    // The conversion folds Ё into Е and leaves the other letter alone.
    EXPECT_EQ(localization.getLetters().convert("Ёж"), "Еж");
    // With Russian chosen, Cyrillic sorts before Latin, although the character codes would order
    // them the other way.
    EXPECT_TRUE(localization.getAlphabetOrder().less("Яблоко", "Apple"));

    // The platform changes before the second service is built, so that one reads its texts as a
    // phone does.
    device->platform = "IPHONE";
    Localization phone(kRoot, "EN");
    phone.setLanguage("EN", nullptr);
    EXPECT_EQ(phone.getString("CONTROLS_HINT"), "Tap an element, then tap another.");
}

// The sample's extra files (read after the base files, replacing the keys
// they name, as the start-up reads them) give Air a real quote with its
// author and Water with Air a message of the game, in both languages; the
// other keys keep their base entries.
TEST_F(BundleTexts, QuotesAndMessagesWithTheExtraFiles)
{
    const struct {
        const char* language;
        const char* airQuote;
        const char* airAuthor;
        const char* message;
        const char* extra;
    } cases[] = {
        {"EN", "The air grows empty, the birds are heard no more.", "Fyodor Tyutchev",
         "Wind runs over the water: waves, and nothing more.", "Try fire"},
        {"RU", "Пустеет воздух, птиц не слышно боле.", "Фёдор Тютчев", "Ветер бежит по воде: волны, и только.",
         "Попробуйте огонь"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        localization.setLanguage(c.language, nullptr);
        // Asked for after setLanguage, since the folder follows the current language.
        const std::string folder = localization.currentLanguageFolder();
        QuoteManager quotes;
        quotes.loadQuotes(folder + "/quotes.txt", nullptr, false);
        quotes.loadMessages(folder + "/messages.txt", nullptr, false);
        // An assertion, because the next line indexes the first entry.
        ASSERT_EQ(quotes.getEntries("Air").size(), 1u);
        // Kept as a copy so that it outlives the replacement made by the extra file.
        const std::string baseAir = quotes.getEntries("Air")[0].getText();
        quotes.loadQuotes(folder + "/x_quotes.txt", nullptr, true);
        quotes.loadMessages(folder + "/x_messages.txt", nullptr, true);
        // Still one entry: the extra quote took the place of the base one and was not appended to
        // it.
        ASSERT_EQ(quotes.getEntries("Air").size(), 1u);
        EXPECT_NE(quotes.getEntries("Air")[0].getText(), baseAir);
        EXPECT_EQ(quotes.getEntries("Air")[0].getText(), c.airQuote);
        EXPECT_EQ(quotes.getEntries("Air")[0].getAuthor(), c.airAuthor);
        // Fire is not named in the extra file, so both its base quotes must survive that load.
        EXPECT_EQ(quotes.getEntries("Fire").size(), 2u);
        // The message must be found under either order of the two elements.
        for (const char* pair : {"AirWater", "WaterAir"}) {
            ASSERT_EQ(quotes.getEntries(pair).size(), 1u) << pair;
            EXPECT_EQ(quotes.getEntries(pair)[0].getText(), c.message) << pair;
            EXPECT_EQ(quotes.getEntries(pair)[0].getAuthor(), c.extra) << pair;
        }
    }
}
