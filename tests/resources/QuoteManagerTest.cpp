/*
 * Loads small quote and message files into a QuoteManager and checks which entries each key then
 * holds. Quotes are filed under their first cell, messages under their first two cells joined in
 * both orders. The last argument of a load tells whether the file's keys replace what was loaded
 * before, so base files go in first and extra files after them. Lookups by key, by wrapped index
 * and at random all read those entries.
 */
#include "core/CharsetRetriever.h"
#include "core/Device.h"
#include "resources/QuoteManager.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class QuoteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Device::setInstance(new NullDevice); }
    void TearDown() override { Device::setInstance(nullptr); }

    TempDir dir;
    QuoteManager quotes;
};

// Flattens each entry to "text/author" so that whole lists compare at once; an entry without an
// author ends in the slash, as in "Second/".
std::vector<std::string> texts(const std::vector<QuoteEntry>& entries)
{
    std::vector<std::string> out;
    for (const QuoteEntry& entry : entries)
        out.push_back(entry.getText() + "/" + entry.getAuthor());
    return out;
}

} // namespace

TEST_F(QuoteManagerTest, QuoteRows)
{
    CharsetRetriever collector;
    // The quoted cell keeps its comma. "\\n" puts a backslash and an n in the file, which loading
    // turns into a real line break.
    quotes.loadQuotes(dir.write("quotes.txt",
                                "water,\"Wet, always\",Thales\n"
                                "fire,Hot\\nbright\n"
                                "alone\n"
                                "water,Second\n"),
                      &collector, false);
    EXPECT_EQ(texts(quotes.getEntries("water")), (std::vector<std::string>{"Wet, always/Thales", "Second/"}));
    EXPECT_EQ(texts(quotes.getEntries("fire")), (std::vector<std::string>{"Hot\nbright/"}));
    EXPECT_TRUE(quotes.getEntries("alone").empty()) << "a one-cell row is ignored";
    EXPECT_TRUE(quotes.getEntries("earth").empty());
    EXPECT_EQ(quotes.getEntries("water")[0].getKey(), "water");
    std::string collected = collector.toString();
    // 'T' occurs in this file only in "Thales" and 'f' only in "fire", so each letter shows
    // whether its column was collected.
    EXPECT_NE(collected.find('T'), std::string::npos) << "authors are collected";
    EXPECT_EQ(collected.find('f'), std::string::npos) << "keys are not collected";

    // A missing file leaves the loaded entries alone, even when loaded as a replacement.
    quotes.loadQuotes(dir.file("missing.txt"), nullptr, true);
    EXPECT_EQ(quotes.getEntries("water").size(), 2u);
}

TEST_F(QuoteManagerTest, MessagesUnderBothOrders)
{
    quotes.loadMessages(dir.write("messages.txt",
                                  "water,fire,Steam\\nrises,extra\n"
                                  "earth,earth,Twice\n"
                                  "air,fire\n"),
                        nullptr, false);
    // One row gives an entry under each order, and getKey() returns the order that was asked for.
    for (const char* key : {"waterfire", "firewater"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(quotes.getEntries(key).size(), 1u);
        EXPECT_EQ(quotes.getEntries(key)[0].getText(), "Steam\nrises");
        EXPECT_EQ(quotes.getEntries(key)[0].getAuthor(), "extra");
        EXPECT_EQ(quotes.getEntries(key)[0].getKey(), key);
    }
    // Both orders of earth and earth make the same key, so the single row is filed there twice.
    EXPECT_EQ(quotes.getEntries("earthearth").size(), 2u);
    EXPECT_TRUE(quotes.getEntries("airfire").empty()) << "a two-cell row is ignored";
}

TEST_F(QuoteManagerTest, ExtraFilesReplaceTheKeysTheyMention)
{
    quotes.loadQuotes(dir.write("quotes.txt", "K,one\nK,two\nL,three\n"), nullptr, false);
    quotes.loadQuotes(dir.write("x_quotes.txt", "K,replaced\n"), nullptr, true);
    EXPECT_EQ(texts(quotes.getEntries("K")), (std::vector<std::string>{"replaced/"}));
    EXPECT_EQ(texts(quotes.getEntries("L")), (std::vector<std::string>{"three/"}));

    quotes.loadMessages(dir.write("messages.txt", "A,B,base\n"), nullptr, false);
    // The pair is named in the opposite order to the base file, yet the entries under both AB and
    // BA are replaced.
    quotes.loadMessages(dir.write("x_messages.txt", "B,A,new\n"), nullptr, true);
    EXPECT_EQ(texts(quotes.getEntries("AB")), (std::vector<std::string>{"new/"}));
    EXPECT_EQ(texts(quotes.getEntries("BA")), (std::vector<std::string>{"new/"}));

    quotes.clear();
    EXPECT_TRUE(quotes.getEntries("K").empty());
}

// A language folder with extra files (the fixture's EN folder), read as the
// start-up reads it: the base files, then the extra files replacing the keys
// they name; the other keys keep their entries, a message is found under
// both orders of its pair, and the extra files' letters go to the collector.
TEST_F(QuoteManagerTest, ALanguageFoldersExtraFilesReplaceTheBaseEntriesOfTheirKeys)
{
    const std::string folder = BuildPaths::fixturesDir() + "/localization/EN";
    CharsetRetriever collector;
    quotes.loadQuotes(folder + "/quotes.txt", &collector, false);
    quotes.loadMessages(folder + "/messages.txt", &collector, false);
    EXPECT_EQ(texts(quotes.getEntries("Air")), (std::vector<std::string>{"Air is the breath of the world./"}));
    EXPECT_EQ(quotes.getEntries("AirWater").size(), 1u);
    EXPECT_EQ(collector.toString().find("Д"), std::string::npos) << "the base files are plain ASCII";
    quotes.loadQuotes(folder + "/x_quotes.txt", &collector, true);
    quotes.loadMessages(folder + "/x_messages.txt", &collector, true);
    EXPECT_EQ(texts(quotes.getEntries("Air")),
              (std::vector<std::string>{"Air in the extra file replaces the base quotes./Sample author"}));
    // The extra file does not touch Fire, so both of its base quotes remain.
    EXPECT_EQ(quotes.getEntries("Fire").size(), 2u);
    for (const char* pair : {"AirWater", "WaterAir"})
        EXPECT_EQ(texts(quotes.getEntries(pair)),
                  (std::vector<std::string>{"Дополнительный файл заменяет это сообщение./Попробуйте огонь"}))
            << pair;
    EXPECT_EQ(texts(quotes.getEntries("FireWater")), (std::vector<std::string>{"Steam rises./"}));
    EXPECT_NE(collector.toString().find("Д"), std::string::npos);
}

TEST_F(QuoteManagerTest, EntryAtWrapsBothWays)
{
    quotes.loadQuotes(dir.write("quotes.txt", "b,second\na,first\nc,third\n"), nullptr, false);
    struct Case {
        std::vector<std::string> keys;
        int index;
        std::string want;
        int count;
    };
    // With no keys given, entries are taken in key order, not file order: a, b, c give first,
    // second, third. The index wraps by the count, so 5 becomes 5 - 3 = 2 and -4 becomes -4 + 6 =
    // 2, both "third". Given keys are taken in the order listed and unknown ones add nothing: c,
    // zzz, a holds two entries, and -1 becomes 1, "first".
    const Case cases[] = {
        {{}, 5, "third", 3},
        {{}, 0, "first", 3},
        {{}, -1, "third", 3},
        {{}, -4, "third", 3},
        {{"c", "a"}, 1, "first", 2},
        {{"c", "zzz", "a"}, -1, "first", 2},
        {{"zzz"}, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starts at a value no case expects, so even the count of 0 must have been written by the
        // call.
        int count = -7;
        QuoteEntry entry = quotes.getEntryAt(c.keys, c.index, &count);
        EXPECT_EQ(entry.getText(), c.want);
        EXPECT_EQ(entry.isEmpty(), c.want.empty());
        EXPECT_EQ(count, c.count);
    }
    EXPECT_EQ(quotes.getEntryAt({}, 1, nullptr).getText(), "second");

    // The cached list follows a reload.
    quotes.loadQuotes(dir.write("more_quotes.txt", "d,fourth\n"), nullptr, true);
    int count = 0;
    EXPECT_EQ(quotes.getEntryAt({}, -1, &count).getText(), "fourth");
    EXPECT_EQ(count, 4);
}

TEST_F(QuoteManagerTest, RandomPicksReachEveryEntry)
{
    quotes.loadQuotes(dir.write("quotes.txt", "one,only\nmany,a\nmany,b\nmany,c\nother,x\n"), nullptr, false);
    std::set<std::string> seen;
    // With even picks, the chance that 300 draws miss one of the three texts is about 3 *
    // (2/3)^300, far too small to make the test flaky.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(quotes.getRandom("one").getText(), "only");
        seen.insert(quotes.getRandom("many").getText());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(quotes.getRandom("none").isEmpty());
    // An empty key list gives an empty entry here, whereas getEntryAt() takes it to mean all keys.
    EXPECT_TRUE(quotes.getRandomForKeys({}).isEmpty());

    std::set<std::string> keys;
    for (int i = 0; i < 200; ++i)
        keys.insert(quotes.getRandomForKeys({"one", "other"}).getText());
    EXPECT_EQ(keys, (std::set<std::string>{"only", "x"}));
}
