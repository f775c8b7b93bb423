// The sample bundle's texts read through the localisation service.
#include "addons/ofxDirList.h"
#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "core/TextFormat.h"
#include "resources/Localization.h"
#include "resources/QuoteManager.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kRoot = BuildPaths::bundleDir() + "/localization";

class BundleTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    const Case cases[] = {
        {1, "Открыт 1 элемент"},    {2, "Открыто 2 элемента"},    {5, "Открыто 5 элементов"},
        {11, "Открыто 11 элементов"}, {21, "Открыт 21 элемент"},  {22, "Открыто 22 элемента"},
        {0, "Открыто 0 элементов"},  {112, "Открыто 112 элементов"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatText(Localization::getPluralString("ELEMENTS_OPENED", c.count), c.count), c.want) << c.count;
}

TEST_F(BundleTexts, BothLanguagesHoldTheSameKeys)
{
    EXPECT_EQ(localization.scanLanguages(), (std::set<std::string>{"EN", "RU"}));
    localization.setLanguage("EN", nullptr);
    std::map<std::string, std::string> english = localization.getStrings();
    localization.setLanguage("RU", nullptr);
    std::map<std::string, std::string> russian = localization.getStrings();
    for (const auto& [key, text] : english)
        EXPECT_EQ(russian.count(key), 1u) << key;
    EXPECT_EQ(russian.at("LOCKED"), "Закрыто");
    EXPECT_EQ(russian.at("Fire"), "Огонь");
    EXPECT_EQ(russian.at("CONTROLS_HINT"), "Перетащите элемент на другой на большом экране.") << "tablet table";
    EXPECT_EQ(russian.at("GAME_TITLE"), "Зембле Орин") << "game table";
    EXPECT_EQ(russian.at("MULTI_LINE"), "Первая строка\nВторая строка");
    EXPECT_FALSE(localization.getLink("Fire").empty());
    EXPECT_EQ(localization.getLetters().convert("Ёж"), "Еж");
    EXPECT_TRUE(localization.getAlphabetOrder().less("Яблоко", "Apple"));

    device->platform = "IPHONE";
    Localization phone(kRoot, "EN");
    phone.setLanguage("EN", nullptr);
    EXPECT_EQ(phone.getString("CONTROLS_HINT"), "Tap an element, then tap another.");
}

TEST_F(BundleTexts, QuotesAndMessagesWithTheExtraFiles)
{
    localization.setLanguage("RU", nullptr);
    std::string folder = localization.currentLanguageFolder();
    QuoteManager quotes;
    CharsetRetriever collector;
    quotes.loadQuotes(folder + "/quotes.txt", &collector, false);
    quotes.loadMessages(folder + "/messages.txt", &collector, false);
    EXPECT_EQ(quotes.getEntries("Fire").size(), 2u);
    EXPECT_EQ(quotes.getEntries("Air").size(), 1u);
    std::string baseAir = quotes.getEntries("Air")[0].getText();
    EXPECT_EQ(quotes.getEntries("AirWater").size(), 1u);
    EXPECT_EQ(quotes.getEntries("WaterAir").size(), 1u);
    quotes.loadQuotes(folder + "/x_quotes.txt", &collector, true);
    quotes.loadMessages(folder + "/x_messages.txt", &collector, true);
    ASSERT_EQ(quotes.getEntries("Air").size(), 1u);
    EXPECT_NE(quotes.getEntries("Air")[0].getText(), baseAir);
    EXPECT_EQ(quotes.getEntries("Fire").size(), 2u);
    EXPECT_EQ(quotes.getEntries("AirWater").size(), 1u);
    EXPECT_EQ(quotes.getEntries("AirWater")[0].getText(), "Дополнительный файл заменяет это сообщение.");
    EXPECT_NE(collector.toString().find("Л"), std::string::npos);
}
