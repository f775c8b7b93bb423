/*
 * Checks the settings store from end to end: merging defaults, bundle file, user file and server
 * text, reading values by type, and writing the user file back. The fixture gives each test a
 * temporary folder and a global device, and makeConfig builds stores over the same paths, so a
 * second store shows what really reached the disk. A changed value raises the dirty flag, and
 * saveIfDirty writes and lowers it unless the write fails. Other tests cover damaged and
 * old-format files, refused prices, the platform store and enciphered values.
 */
#include "core/Config.h"
#include "core/ConfigAmounts.h"
#include "core/ConfigText.h"
#include "core/CSVParser.h"
#include "core/Device.h"
#include "core/IReload.h"
#include "core/SecretKey.h"
#include "core/WriteRetry.h"
#include "online/SaveConverter.h"
#include "support/BadAmounts.h"
#include "support/BuildPaths.h"
#include "support/ConfigCipher.h"
#include "support/MemoryExternalConfig.h"
#include "support/NullServiceHooks.h"
#include "support/NullDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts matches that do not overlap, as each search starts behind the last match. part must not
// be empty: the search would then find the same position again and never end.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

std::string fixture(const std::string& name)
{
    return BuildPaths::fixturesDir() + "/config/" + name;
}

// The program's answer to which user files are of the old format.
class OldConfigHooks : public NullServiceHooks {
public:
    bool isOldConfig(Config* parsed) const override { return SaveConverter::isOldConfig(parsed); }
};

// A device over a temporary folder; the bundle and documents files are copied
// in; old-format user files are told as the program tells them.
class ConfigFiles : public ::testing::Test {
protected:
    // Runs before each test. The device has to be installed before a store reads files, and both
    // folders have to exist before fixtures are copied into them.
    void SetUp() override
    {
        device = new NullDevice;
        Device::setInstance(device);
        fs::create_directories(dir.file("bundle/data"));
        fs::create_directories(dir.file("documents"));
    }
    void TearDown() override { Device::setInstance(nullptr); }

    void copyFixtures()
    {
        fs::copy_file(fixture("bundle/data/config.txt"), dir.file("bundle/data/config.txt"));
        fs::copy_file(fixture("documents/config.txt"), dir.file("documents/config.txt"));
    }
    std::string userFile() const { return dir.file("documents/config.txt"); }

    // A store over the temporary folder's files, without defaults.
    std::unique_ptr<Config> makeConfig() const
    {
        // Each call returns a new store over the same two paths and reads nothing until load. The
        // provider captures path by copy, so it does not refer back to the fixture.
        auto config = std::make_unique<Config>();
        config->setBundleFile(dir.file("bundle/data/config.txt"));
        std::string path = userFile();
        config->setUserFileProvider([path](Device*) { return path; });
        return config;
    }

    TempDir dir;
    NullDevice* device = nullptr;
    OldConfigHooks hooks;
};

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string bytes(const char (&text)[N])
{
    // N counts the terminator of the literal, so N - 1 drops it. A string built from the pointer
    // alone would stop at the first zero byte: "a\0b" would give 1 byte instead of 3.
    return std::string(text, N - 1);
}

// Counts line feeds, so a last line without one is not counted.
size_t lineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Starts from a new vector because getKeys appends to the one it is given.
std::vector<std::string> keysOf(const Config& config)
{
    std::vector<std::string> keys;
    config.getKeys(keys, "", false);
    return keys;
}

} // namespace

TEST_F(ConfigFiles, LoadsBundleThenUserFileAndSavesSorted)
{
    copyFixtures();
    auto config = makeConfig();
    config->load();

    EXPECT_EQ(config->getString("shared_key"), "from user again"); // the user file, and its later line, win
    EXPECT_EQ(config->getString("greeting"), "hello  big   world");
    EXPECT_FALSE(config->hasKey("lonely_key"));
    EXPECT_FALSE(config->hasKey("key_and_blanks"));
    EXPECT_FALSE(config->getBool("options_sound"));
    EXPECT_FALSE(config->isDirty());

    // The saved lines are in key order, not in the order in which they were read, and runs of
    // blanks inside a value are kept.
    ASSERT_TRUE(config->save());
    EXPECT_EQ(TempDir::read(userFile()), "canFeedback 0\n"
                                         "config_update_time 1800\n"
                                         "greeting hello  big   world\n"
                                         "options_sound 0\n"
                                         "shared_key from user again\n");
}

TEST_F(ConfigFiles, MissingUserFileReadsItsBackup)
{
    // Only the backup exists here, with _bk before the extension; load falls back to it and says
    // so in one of its messages.
    dir.write("documents/config_bk.txt", "saved_key kept\n");
    auto config = makeConfig();
    StdoutCapture capture;
    config->load();
    EXPECT_NE(capture.finish().find("backup"), std::string::npos);
    EXPECT_EQ(config->getString("saved_key"), "kept");

    // A user file that exists but is empty is treated like a missing one, so the backup is read
    // again.
    dir.write("documents/config.txt", "");
    auto emptyUser = makeConfig();
    emptyUser->load();
    EXPECT_EQ(emptyUser->getString("saved_key"), "kept");
}

TEST_F(ConfigFiles, CsvFilesReadThroughTheDevice)
{
    CSVParser parser(',', '"');
    // A missing file leaves the parser with no rows, and the same parser can then read another
    // file.
    parser.parseFile(dir.file("missing.csv"));
    EXPECT_EQ(parser.getRowCount(), 0);

    parser.parseFile(fixture("csv/reactions.csv"));
    ASSERT_EQ(parser.getRowCount(), 4); // the final line feed starts an empty row
    EXPECT_EQ(parser.getCell(2, 0), "steam");
    EXPECT_EQ(parser.getCell(1, 1), "earth, wet");
    EXPECT_EQ(parser.getCell(0, 2), "say \"hi\"");
    EXPECT_EQ(parser.getColumnCount(3), 0);
}

TEST_F(ConfigFiles, UnchangedValuesAndErase)
{
    auto config = makeConfig();
    config->setDefaultString("options_music", "1");
    config->load();
    // Raises the dirty flag. The save below writes the value but leaves the flag up, which is why
    // saveIfDirty follows before the file is remembered.
    config->setString("other", "x");
    ASSERT_TRUE(config->save());
    config->saveIfDirty(); // clears the flag raised by "other"
    std::string before = TempDir::read(userFile());

    // Setting a value equal to the one already in force changes nothing: the flag stays down and
    // the file stays the same.
    config->setString("options_music", "1");
    EXPECT_FALSE(config->isDirty());
    config->saveIfDirty();
    EXPECT_EQ(TempDir::read(userFile()), before);
    EXPECT_EQ(keysOf(*config), (std::vector<std::string>{"options_music", "other"}));

    config->setString("options_music", "0");
    config->saveIfDirty();
    // Erasing removes the stored 0 and lets the default 1 show through again. That is a change to
    // the user file, so the flag rises, and the next save restores the earlier contents.
    config->erase("options_music");
    EXPECT_TRUE(config->isDirty());
    EXPECT_EQ(config->getString("options_music"), "1");
    config->saveIfDirty();
    EXPECT_FALSE(config->isDirty());
    EXPECT_EQ(TempDir::read(userFile()), before);

    config->erase("never_set"); // an empty value: nothing happens
    EXPECT_FALSE(config->isDirty());
}

namespace {

// A clock in milliseconds that moves only when a test adds to it, so the retry pause can be
// crossed without waiting.
unsigned long long gConfigRetryClockMs = 1000000;

// The time source is passed as a plain function pointer, which cannot capture anything; the time
// is therefore kept at namespace scope.
unsigned long long configRetryClock()
{
    return gConfigRetryClockMs;
}

} // namespace

TEST_F(ConfigFiles, FailedWriteKeepsTheValuesAndIsTriedAgainAfterAPause)
{
    NullDevice* counting = device;
    ofSetSystemTimeSource(&configRetryClock);
    auto config = makeConfig();
    config->setString("mana", "10");
    counting->failWrites = true;
    StdoutCapture capture;
    // The first failed write starts the pause. It counts as write call 1, and the value stays in
    // memory.
    EXPECT_FALSE(config->save());
    EXPECT_EQ(config->getString("mana"), "10");
    // A frame after another: the values wait, and the file is not asked for
    // again until the pause is over.
    for (int frame = 0; frame < 100; ++frame) {
        config->saveIfDirty();
        // The last of the 100 calls comes 1584 ms after the failure, so this loop expects kPauseMs
        // to be longer than that; a shorter pause would allow a second write.
        gConfigRetryClockMs += 16;
    }
    EXPECT_TRUE(config->isDirty()) << "a failed write is tried again";
    EXPECT_EQ(counting->writeCalls, 1);
    gConfigRetryClockMs += WriteRetry::kPauseMs;
    config->saveIfDirty();
    EXPECT_EQ(counting->writeCalls, 2);
    EXPECT_TRUE(config->isDirty());

    counting->failWrites = false;
    // The clock has not moved since the second failure, so a disk that works again is not noticed
    // until the pause ends.
    config->saveIfDirty();
    EXPECT_EQ(counting->writeCalls, 2) << "still in the pause";
    // Exactly kPauseMs after the second failure is already enough: the pause ends when the time is
    // reached, not one millisecond later.
    gConfigRetryClockMs += WriteRetry::kPauseMs;
    config->saveIfDirty();
    EXPECT_FALSE(config->isDirty());
    EXPECT_EQ(TempDir::read(userFile()), "mana 10\n");
    // The clock stands still here, so this write shows that a success ends the waiting altogether.
    config->setString("mana", "11");
    config->saveIfDirty();
    EXPECT_EQ(TempDir::read(userFile()), "mana 11\n") << "no pause once writes work";
    const std::string log = capture.finish();
    // Puts the real clock back before the remaining checks, as the time source is global and would
    // otherwise stay frozen for later tests.
    ofSetSystemTimeSource(nullptr);
    // One line when the writes begin to fail, one when they work again.
    EXPECT_EQ(lineCount(log), 2u) << log;
    EXPECT_NE(log.find("could not be written"), std::string::npos) << log;
    EXPECT_NE(log.find("written again"), std::string::npos) << log;
}

TEST(Config, TypedGetters)
{
    Config config;
    struct Case {
        const char* value;
        uint64_t asUInt;
        int64_t asInt;
        bool asBool;
    };
    // The text must be a number right to its end, though a leading blank or sign is accepted: "
    // 12" gives 12, while "12 " and "12abc" give 0. Read as unsigned, -1 wraps to the largest
    // 64-bit value, and a number that is too large stops at the limit of its type. getBool is true
    // for a non-zero number only, so the word true reads as false.
    const Case cases[] = {
        {"12 ", 0, 0, false},
        {" 12", 12, 12, true},
        {"12abc", 0, 0, false},
        {"-1", 18446744073709551615ull, -1, true},
        {"true", 0, 0, false},
        {"1.0", 0, 0, false},
        {"0", 0, 0, false},
        {"", 0, 0, false},
        {"+7", 7, 7, true},
        {"99999999999999999999999", 18446744073709551615ull, 9223372036854775807ll, true},
    };
    for (const Case& c : cases) {
        config.setString("k", c.value);
        EXPECT_EQ(config.getUInt("k"), c.asUInt) << '"' << c.value << '"';
        EXPECT_EQ(config.getInt("k"), c.asInt) << '"' << c.value << '"';
        EXPECT_EQ(config.getBool("k"), c.asBool) << '"' << c.value << '"';
    }

    // Both numbers are needed: 60 alone gives 0 and 0, not 60 and 0. Any blank or tab may separate
    // them, and text after the second number is ignored.
    const std::pair<const char*, std::pair<int64_t, int64_t>> pairs[] = {
        {"60 120", {60, 120}}, {"60", {0, 0}}, {" -5\t7 rest", {-5, 7}}, {"", {0, 0}}, {"a 1 2", {0, 0}},
    };
    for (const auto& [value, pair] : pairs) {
        config.setString("p", value);
        EXPECT_EQ(config.getPair("p"), pair) << value;
    }
    config.setDefaultPair("d", 30, -40);
    EXPECT_EQ(config.getString("d"), "30 -40");
}

TEST(Config, NumberedKeys)
{
    Config config;
    for (const char* key : {"shop_bonus_10", "shop_bonus_2", "shop_bonus_x", "disabled_shop_bonus3"})
        config.setString(key, "v");
    // The stale entry shows that getNumberedKeys replaces the contents of the list, whereas
    // getKeys below keeps what is there and appends.
    std::vector<std::string> list{"stale"};
    config.getNumberedKeys(list, "shop_bonus_");
    // Ordered by number, so 2 comes before 10, which plain text order would reverse. A suffix that
    // is no number and a key that does not start with the prefix are left out.
    EXPECT_EQ(list, (std::vector<std::string>{"shop_bonus_2", "shop_bonus_10"}));

    // The prefix alone counts as number 0; the rest reads like getUInt, so "-1" is the largest number.
    config.setString("shop_bonus_", "v");
    config.setDefaultString("shop_bonus_007", "d");
    config.setString("shop_bonus_-1", "v");
    config.getNumberedKeys(list, "shop_bonus_");
    // 007 counts as 7 and falls between 2 and 10 while its key keeps its spelling. Keys that exist
    // only as defaults are listed as well.
    EXPECT_EQ(list, (std::vector<std::string>{"shop_bonus_", "shop_bonus_2", "shop_bonus_007", "shop_bonus_10",
                                               "shop_bonus_-1"}));

    std::vector<std::string> keys{"first"};
    // With false as the last argument the text may stand anywhere in the key, so bonus_1 finds
    // shop_bonus_10.
    config.getKeys(keys, "bonus_1", false);
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "shop_bonus_10"}));
}

TEST_F(ConfigFiles, ServerTextPersistsAndBeatsTheBundle)
{
    copyFixtures();
    auto config = makeConfig();
    config->load();
    config->parse("config_update_time 600\nnew_key a b\n", true);
    config->save();

    // The second store knows only the files, so the server's values can reach it only through the
    // user file, which is read after the bundle and wins.
    auto next = makeConfig();
    next->load();
    EXPECT_EQ(next->getUInt("config_update_time"), 600u);
    EXPECT_EQ(next->getString("new_key"), "a b");
}

// A price or an amount that does not follow the amount rule is refused where
// it is merged, from the server's text or from the files, with one line that
// names its key: the value before it stays, and a user file that held it is
// written again without it. Other keys, "price_" ones that hold no price
// among them, take their values as they are.
TEST_F(ConfigFiles, APriceOrAnAmountThatIsNoAmountIsRefusedWhereItIsMerged)
{
    // Copies the shared list and adds 2 to the power of 32, a value that would become 0 if it were
    // cut to 32 bits.
    std::vector<std::string> bad = kBadAmounts;
    bad.push_back("4294967296");
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        // Zero is the one value the two kinds treat differently: a price starts at 1, an amount at
        // 0.
        const bool zero = value == "0";
        dir.write("bundle/data/config.txt", "price_attempts 120\n");
        dir.write("documents/config.txt", "mana_for_open_episode " + value + "\nprice_unlock_quest_FREE " + value +
                                              "\ncount_from_event_ad_mana_cost " + value + "\n");
        auto config = makeConfig();
        config->setDefaultUInt("mana_for_open_episode", 100);
        config->setDefaultUInt("count_from_event_ad_mana_cost", 5);
        StdoutCapture loading;
        config->load();
        std::string log = loading.finish();
        // The user file holds two prices and one amount. A zero is refused for the prices alone,
        // giving 2 refusals; the other bad values are refused for all three keys.
        const size_t refusals = zero ? 2u : 3u;
        EXPECT_EQ(occurrences(log, "; refused"), refusals) << log;
        EXPECT_EQ(config->getString("mana_for_open_episode"), "100");
        EXPECT_EQ(config->hasKey("price_unlock_quest_FREE"), false);
        EXPECT_EQ(config->getString("count_from_event_ad_mana_cost"), zero ? "0" : "5");
        // A refusal while loading counts as a change, so the next saveIfDirty rewrites the user
        // file without the bad lines.
        EXPECT_TRUE(config->isDirty());
        config->saveIfDirty();
        // The valid price from the bundle is written to the user file too, but defaults are not:
        // mana_for_open_episode reads as 100 and still has no line.
        EXPECT_EQ(TempDir::read(userFile()), zero ? "count_from_event_ad_mana_cost 0\nprice_attempts 120\n"
                                                  : "price_attempts 120\n");

        StdoutCapture merging;
        config->parse("price_attempts " + value + "\nprice_shop_hint1 " + value + "\nfortune_spin_price " + value +
                          "\nprice_shop_discounts " + value + "\nconfig_update_time " + value + "\n",
                      true);
        log = merging.finish();
        // Of the five merged keys three are prices, so the count is 3 even for zero. The other two
        // hold neither a price nor an amount and take the same text unchanged.
        EXPECT_EQ(occurrences(log, "; refused"), 3u) << log;
        EXPECT_NE(log.find("settings: the value of price_attempts is not a whole number from 1 to 2147483647; refused"),
                  std::string::npos)
            << log;
        EXPECT_EQ(config->getString("price_attempts"), "120");
        EXPECT_EQ(config->hasKey("price_shop_hint1"), false);
        EXPECT_EQ(config->hasKey("fortune_spin_price"), false);
        EXPECT_EQ(config->getString("price_shop_discounts"), value);
        EXPECT_EQ(config->getString("config_update_time"), value);
    }

    // Good values are merged as they are.
    auto config = makeConfig();
    // Both ends of the price range, 1 and 2147483647, are accepted, as is the lowest amount, 0.
    // price_boss_attack takes its JSON text because its key is of neither kind.
    config->parse("price_attempts 1\nprice_shop_hint1 2147483647\ncount_from_event_ad_mana_cost 0\n"
                  "price_boss_attack { \"currency\" : \"gold\", \"value\" : 80}\n",
                  true);
    EXPECT_EQ(config->getUInt("price_attempts"), 1u);
    EXPECT_EQ(config->getUInt("price_shop_hint1"), 2147483647u);
    EXPECT_EQ(config->getString("count_from_event_ad_mana_cost"), "0");
    EXPECT_EQ(config->getString("price_boss_attack"), "{ \"currency\" : \"gold\", \"value\" : 80}");
}

// The one list of the settings that hold a price or an amount.
TEST(ConfigAmounts, KindsOfKeys)
{
    using Kind = ConfigAmounts::Kind;
    for (const char* key : {"price_shop_hint1", "price_attempts", "price_ghost_elem", "price_shop_undo",
                            "price_unlock_quest_FREE", "price_unlock_def", "price_mana200", "mana_for_open_episode",
                            "fortune_spin_price"})
        EXPECT_EQ(ConfigAmounts::kindOf(key), Kind::Price) << key;
    for (const char* key : {"count_from_event_ad_mana_cost", "initgame_params_new_group_reward",
                            "initgame_params_new_episode_reward"})
        EXPECT_EQ(ConfigAmounts::kindOf(key), Kind::Amount) << key;
    // The price_ prefix alone does not decide: some keys that start with it are excepted.
    // fortune_spin_price must match as a whole, since the same name with _x added is of neither
    // kind.
    for (const char* key : {"price_shop_discounts", "price_shop_discounts_announced", "price_boss_attack",
                            "initgame_params_mana", "config_update_time", "price", "fortune_spin_price_x"})
        EXPECT_EQ(ConfigAmounts::kindOf(key), Kind::None) << key;

    // Every default of a price or an amount follows the rule.
    Config defaults;
    defaults.setDefaults();
    std::vector<std::string> keys;
    defaults.getKeys(keys, std::string(), false);
    size_t priced = 0;
    for (const std::string& key : keys) {
        if (ConfigAmounts::kindOf(key) == Kind::None)
            continue;
        ++priced;
        EXPECT_TRUE(ConfigAmounts::follows(key, defaults.getString(key))) << key << " " << defaults.getString(key);
    }
    // Guards the loop above: if the keys were no longer recognised, it would skip them all and
    // pass without checking anything.
    EXPECT_GT(priced, 30u);

    // A reader of a price takes it by the rule whatever the key.
    uint64_t price = 7;
    // The 7 in price is a marker: a failed read must leave the output as it was, so the caller's
    // previous value survives.
    defaults.setString("price_attempts", "4294967296");
    StdoutCapture capture;
    EXPECT_FALSE(ConfigAmounts::readPrice(&defaults, "price_attempts", price));
    EXPECT_FALSE(ConfigAmounts::readPrice(&defaults, "no_such_price", price));
    EXPECT_FALSE(ConfigAmounts::readPrice(nullptr, "price_attempts", price));
    // The three failed reads give two refusal lines between them, so one of them fails silently.
    EXPECT_EQ(occurrences(capture.finish(), "; refused"), 2u);
    EXPECT_EQ(price, 7u);
    EXPECT_TRUE(ConfigAmounts::readPrice(&defaults, "price_shop_hint2", price));
    EXPECT_EQ(price, 500u);
}

TEST_F(ConfigFiles, LineBreaksAndControlBytesCannotInjectKeys)
{
    auto config = makeConfig();
    // The line feed must not reach the file, where the rest would read as a separate mana setting.
    // It becomes a blank, so one line with the value "1 mana 99999" is read back.
    config->setString("a", "1\nmana 99999");
    // Carriage return and line feed are replaced one by one, which leaves two blanks.
    config->setString("b", "x\r\ny");
    config->setString("c", bytes("n\0u\x01l\x1b[0m\x7f"));
    config->setString("d", "tab\tkept");
    // A line ends its key at the first blank, so a key that contains one could not be read back as
    // itself; the whole call is refused.
    config->setString("x y", "refused");
    config->setString("", "refused");
    config->setString("tab\tkey", "refused");
    config->setString(bytes("nul\0key"), "refused");
    config->setString("esc\x1bkey", "refused");
    // Lines of configuration text that hold a control byte are skipped whole.
    config->parse(bytes("e 1\nf\0 2\ng 3\x01\nh\x7f 4\ni 5"), true);
    config->save();
    EXPECT_TRUE(ConfigText::readsCleanly(TempDir::read(userFile()))) << TempDir::read(userFile());

    auto next = makeConfig();
    next->load();
    EXPECT_EQ(next->getString("a"), "1 mana 99999");
    EXPECT_EQ(next->getString("b"), "x  y");
    EXPECT_EQ(next->getString("c"), "n u l [0m");
    EXPECT_EQ(next->getString("d"), "tab\tkept");
    // Of the parsed text only e and i remain. i is taken although its line has no line feed at the
    // end, and none of the refused keys appears.
    EXPECT_EQ(keysOf(*next), (std::vector<std::string>{"a", "b", "c", "d", "e", "i"}));
}

// A user file that does not read as the store writes it is kept aside and
// gives way to a clean backup; without one, its lines that read are taken.
TEST_F(ConfigFiles, DamagedUserFileWithoutACleanBackup)
{
    // Two of the four lines cannot be trusted: name holds a zero byte, and half has no line feed
    // and may be cut short. Only mana and session are taken.
    const std::string damaged = bytes("mana 2050\nname Zo\0e\nsession 7\nhalf 12");
    dir.write("documents/config.txt", damaged);
    // The backup is cut short as well, so it is not clean and its 1000 mana must not replace the
    // 2050 of the damaged file.
    dir.write("documents/config_bk.txt", "mana 1000\ncut");
    auto config = makeConfig();
    StdoutCapture capture;
    config->load();
    const std::string log = capture.finish();
    EXPECT_EQ(lineCount(log), 1u) << log;
    EXPECT_NE(log.find("no clean backup"), std::string::npos) << log;
    // The damaged bytes are kept unchanged beside the user file, so the later save does not
    // destroy the only copy.
    EXPECT_EQ(TempDir::read(userFile() + ".unreadable"), damaged);
    EXPECT_EQ(keysOf(*config), (std::vector<std::string>{"mana", "session"}));
    EXPECT_EQ(config->getUInt("mana"), 2050u);
    EXPECT_TRUE(config->isDirty()) << "the damaged file is replaced at the next save";
    config->saveIfDirty();
    EXPECT_EQ(TempDir::read(userFile()), "mana 2050\nsession 7\n");
}

TEST(ConfigText, ReadsCleanlyOnlyWhatTheStoreWrites)
{
    struct Case {
        std::string text;
        bool clean;
    };
    // Clean text is made of lines with a key, one blank, a value that may be empty, and a line
    // feed. So "c " passes with nothing behind its blank while "lonely" fails for having none, and
    // bytes above 127 are allowed.
    const Case cases[] = {
        {"", true},
        {"a 1\nb two words \nc \n", true},
        {"k\tv\n", false},          // the store writes one blank
        {"lonely\n", false},         // a key alone
        {"a 1\n\nb 2\n", false},     // an empty line
        {" a 1\n", false},           // no key
        {"a 1\nb 2", false},         // the last line cut short
        {"a 1\r\n", false},          // a carriage return
        {bytes("a 1\0\n"), false},
        {"a \x1b[1m\n", false},
        {"a \x7f\n", false},
        {"a t\tab\n", true},         // a tab inside a value reads
        {"\xc3\xa9 \xe2\x82\xac\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigText::readsCleanly(c.text), c.clean) << "\"" << c.text << "\"";
    // The server's text is judged less strictly: carriage returns, tabs after a key, empty lines
    // and lone keys pass, but other control bytes still fail.
    EXPECT_TRUE(ConfigText::readsAsServerText("a 1\r\nb\t2\n\nlonely"));
    EXPECT_FALSE(ConfigText::readsAsServerText(bytes("a 1\n\0")));
    EXPECT_FALSE(ConfigText::readsAsServerText("a \x01\n"));
    // Keeps the text up to its last line feed, so text without any line feed becomes empty.
    EXPECT_EQ(ConfigText::withoutCutLine("a 1\nb 2"), "a 1\n");
    EXPECT_EQ(ConfigText::withoutCutLine("a 1"), "");
}

TEST_F(ConfigFiles, OldFormatUserFileIsHeld)
{
    device->gameId = "ZembleOrin";
    // These keys make the format test take the file for an old one, so load sets its contents
    // aside instead of merging them.
    dir.write("documents/config.txt", "max_episode 4\nhas_save_princess 1\npassed_save_princess 0\n");
    auto config = makeConfig();
    config->load();
    EXPECT_FALSE(config->hasKey("max_episode")); // held, not merged

    // The temporary store of the format test has left the reload registry: a
    // walk reaches only this store (a store left behind would be called, and
    // would warn that it has no user file, or be a dangling entry under ASan).
    {
        StdoutCapture capture;
        IReload::reloadAll();
        EXPECT_EQ(capture.finish(), "");
    }

    // The test takes ownership of the returned store, so the unique_ptr has to delete it.
    std::unique_ptr<Config> held(config->takeHeldConfig());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getString("max_episode"), "4");
    EXPECT_EQ(held->getString("passed_save_princess"), "0");
    config->clearHeldConfig();
    EXPECT_EQ(config->takeHeldConfig(), nullptr);
}

TEST_F(ConfigFiles, PlatformStoreServesItsKeys)
{
    // Declared before config and so destroyed after it; config holds a plain pointer to this
    // store.
    MemoryExternalConfig store;
    auto config = makeConfig();
    config->load();
    // Attached after the first load, so the count of 1 further down comes from the second load
    // alone.
    config->setExternalConfig(&store);
    config->setString("options_language", "DE");
    EXPECT_EQ(store.values["options_language"], "DE");
    // A value that goes to the platform store needs no write to the user file, so the flag stays
    // down, the key is not listed and the saved file ends up empty.
    EXPECT_FALSE(config->isDirty());
    EXPECT_EQ(config->getString("options_language"), "DE");
    EXPECT_TRUE(config->hasKey("social_net_PushToken"));
    EXPECT_TRUE(keysOf(*config).empty());

    config->save();
    config->load();
    EXPECT_EQ(store.synchronizeCount, 1);
    EXPECT_EQ(store.loadedCount, 1);
    EXPECT_EQ(TempDir::read(userFile()), "");
}

TEST_F(ConfigFiles, NoProviderMeansNoFiles)
{
    Config config;
    config.setString("k", "v");
    StdoutCapture capture;
    config.load();
    // Without a provider there is no path to write to: save reports failure, load only warns, and
    // the values in memory stay.
    EXPECT_FALSE(config.save());
    EXPECT_NE(capture.finish().find("OF_WARNING"), std::string::npos);
    EXPECT_EQ(config.getString("k"), "v");
}

TEST(Config, EncipheredValues)
{
    std::string stored = encipherConfigValue("hello", SecretKey::value());
    Config config;
    config.setString("secret", stored);
    EXPECT_EQ(config.getEncryptedString("secret"), "hello");
    EXPECT_EQ(config.getEncryptedString("missing"), "");
    EXPECT_EQ(config.getEncryptedString("plain"), "");
    config.setString("broken", "not base64 at all!");
    config.getEncryptedString("broken"); // stays inside its buffer (ASan)

    // The key is looked up again when a value is read, so a change of the environment works on a
    // store that already exists.
    setenv(SecretKey::kEnvironmentVariable, "k3y-of-16-chars!", 1);
    config.setString("secret", encipherConfigValue("hello", "k3y-of-16-chars!"));
    EXPECT_EQ(config.getEncryptedString("secret"), "hello");

    // One character short of the 16 used above, so this key is not taken and the first stored text
    // deciphers again with the default key.
    setenv(SecretKey::kEnvironmentVariable, "15-chars-secret", 1);
    config.setString("secret", stored);
    StdoutCapture capture;
    EXPECT_EQ(config.getEncryptedString("secret"), "hello"); // the default key again
    // The rejected key must not be printed, not even in a message about its length.
    EXPECT_EQ(capture.finish().find("15-chars-secret"), std::string::npos);
    // The environment belongs to the whole process; a key left set would change what later tests
    // decipher.
    unsetenv(SecretKey::kEnvironmentVariable);
}

TEST(Config, SecretKeys)
{
    // The cloud entry is matched by how its key begins, whatever follows, but only at the very
    // start: the same text behind my_ is not secret. The pin code is matched as a whole name, so
    // adding _old makes it an ordinary key.
    const std::pair<const char*, bool> cases[] = {
        {"social_net_FaceBookToken", true}, {"social_net_TwitterSecret", true},
        {"social_net_TwitterVerifier", true}, {"social_net_cloud_sas_ZembleOrinDebugSaves", true},
        {"social_net_TwitterUser", false},   {"options_sound", false},
        {"my_social_net_cloud_sas_", false}, {"options_pin_code", true},
        {"options_pin_code_old", false},
    };
    for (const auto& [key, secret] : cases)
        EXPECT_EQ(Config::isSecretKey(key), secret) << key;
}
