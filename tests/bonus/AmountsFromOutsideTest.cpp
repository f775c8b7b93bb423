// Every reader of an amount that reaches a balance from outside the game (the
// configuration, which a server may set, a file, a promotion) fed the same bad
// amounts: none is taken or granted, and each is refused with one log line;
// a good amount is granted whole.
// (The ads' and the game field's settings are fed the same amounts in their
// own tests; push gifts, server rewards and offer walls in theirs.)
#include "BonusTestSupport.h"

#include "bonus/AutoAction.h"
#include "bonus/BonusHandlerInstalledGame.h"
#include "bonus/ChestPrizeList.h"
#include "bonus/MessageBoxFortune.h"
#include "bonus/PresentList.h"
#include "core/Command.h"
#include "core/Json.h"
#include "model/GameFlow.h"
#include "support/BadAmounts.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace bonustest;

namespace {

size_t warnings(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find("OF_WARNING"); at != std::string::npos; at = log.find("OF_WARNING", at + 1))
        ++count;
    return count;
}

int64_t packAmounts(const BonusPack* pack)
{
    int64_t sum = 0;
    if (pack != nullptr)
        for (const BonusPackItem& item : pack->items)
            sum += item.amount;
    return sum;
}

class AmountsFromOutsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeFortuneScreens();
        env.start();
    }

    int64_t mana() { return static_cast<int64_t>(env.good("mana").getAmount()); }
    // The mana the registered pack adds when applied; 0 without the pack.
    int64_t granted(const std::string& pack)
    {
        CommodityManager::PackPtr found = env.registry().getBonusPack(pack);
        const int64_t before = mana();
        if (found != nullptr)
            found->apply(false);
        return mana() - before;
    }

    // Shows the wheel with a table seen before, spins it for free when it has
    // slots, and closes what the spin showed.
    MessageBoxFortune& wheel(const std::string& table)
    {
        env.config().setString("fortune_wheel_slots", table);
        env.config().setString("fortune_wheel_slots_last_save", table);
        env.config().setInt("fortune_last_free_spin_time", 0);
        env.changeScreen("MainMenu");
        env.changeScreen("Fortune");
        auto* shown = dynamic_cast<MessageBoxFortune*>(env.app().getCurrentLayout());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    void spin(MessageBoxFortune& shown)
    {
        if (auto* free = shown.findChildAs<JButton>("spin_free", true))
            shown.buttonClicked(free);
        for (int frame = 0; shown.isSpinning() && frame < 2000; ++frame)
            shown.update(JTime::fromMilliseconds(16));
        env.frames(3);
        env.app().getDialogManager()->closeAll(true);
    }

    BonusEnvironment env;
};

} // namespace

TEST_F(AmountsFromOutsideTest, EveryReaderRefusesEveryBadAmountWithOneLine)
{
    // Each reader takes the amount as its source writes it (JSON or text) and
    // answers what it granted or would grant: the change of the mana balance,
    // or the amount it read.
    struct Reader {
        const char* name;
        std::function<int64_t(const std::string& amount)> read;
        // A setting whose 0 pays nothing takes 0 without a word.
        bool zeroPaysNothing = false;
    };
    const std::vector<Reader> readers = {
        {"the wheel's prize (fortune_wheel_slots)",
         [&](const std::string& amount) {
             const int64_t before = mana();
             MessageBoxFortune& shown = wheel("{\"mana\":{\"quantity\":" + jsonAmount(amount) +
                                              ",\"appear_prob\":1,\"choose_prob\":5}}");
             spin(shown);
             return mana() - before;
         }},
        {"the wheel's jackpot (fortune_wheel_slots mana1)",
         [&](const std::string& amount) {
             env.config().setInt("fortune_jackpot_stars", 1);
             MessageBoxFortune& shown =
                 wheel("{\"_JACKPOT_\":{\"appear_prob\":1,\"choose_prob\":5,\"mana1\":" + jsonAmount(amount) + "}}");
             const int64_t before = mana();
             shown.handleCommand("back", {});
             // The way back crossfades.
             env.frames(60);
             env.app().getDialogManager()->closeAll(true);
             return mana() - before;
         }},
        {"the wheel's prize kept from a quit mid-spin (fortune_pending_win)",
         [&](const std::string& amount) {
             env.config().setString("fortune_pending_win",
                                    "{\"kind\":\"mana\",\"quantity\":" + jsonAmount(amount) + "}");
             const int64_t before = mana();
             wheel("{\"_SPIN_\":{\"appear_prob\":1,\"choose_prob\":5}}");
             env.frames(3);
             env.app().getDialogManager()->closeAll(true);
             EXPECT_EQ(env.config().getString("fortune_pending_win"), "");
             return mana() - before;
         }},
        {"a daily or saved bonus pack (bonus_pack_N)",
         [&](const std::string& amount) {
             env.config().setString("bonus_pack_9", "{\"name\":\"day1_outside\",\"day\":1,\"chance\":1,\"items\":"
                                                    "[{\"name\":\"mana\",\"amount\":" +
                                                        jsonAmount(amount) + "}]}");
             env.registry().loadSavedBonusPacks();
             return granted("day1_outside");
         }},
        {"a timed action's pack (auto_action.xml)",
         [&](const std::string& amount) {
             AutoAction* actions = env.app().getAutoAction();
             EXPECT_NE(actions, nullptr);
             if (actions == nullptr)
                 return int64_t{0};
             actions->readState("<Actions><Action id=\"sale\" infoID=\"inapp1\"><StartTime>" +
                                std::to_string(BonusEnvironment::kNow) +
                                "</StartTime><Bonus>{\"name\":\"sale_auto\",\"items\":[{\"name\":\"mana\",\"amount\":" +
                                jsonAmount(amount) + "}]}</Bonus></Action></Actions>");
             return granted("sale_auto");
         }},
        {"a present (data/present.xml)",
         [&](const std::string& amount) {
             PresentList list;
             EXPECT_TRUE(list.loadFromText("<presents><present><gameType>main</gameType><quantity>" + amount +
                                           "</quantity><rewards>mana</rewards><gameID>first</gameID>"
                                           "</present></presents>"));
             return list.getPresents().empty() ? int64_t{0} : list.getPresents().front().quantity;
         }},
        {"an installed game's bonus (shop_bonus_N reward)",
         [&](const std::string& amount) {
             BonusHandlerInstalledGame handler;
             Json description("{\"type\":\"custom\",\"reward\":" + jsonAmount(amount) + "}");
             handler.load(description);
             return packAmounts(handler.getBonusPack(false));
         }},
        {"the chest's prize list (chest_bonuses)",
         [&](const std::string& amount) {
             int64_t sum = 0;
             const ChestPrizeList list = ChestPrizeList::read("mana 5 " + amount);
             for (const ChestPrizeList::Prize& prize : list.getPrizes())
                 sum += prize.amount;
             return sum;
         }},
        {"the chest's first prize (chest_first_time_bonus)",
         [&](const std::string& amount) { return ChestPrizeList::readSingle("mana " + amount).amount; }},
        {"an episode's completion (initgame_params_new_episode_reward)",
         [&](const std::string& amount) {
             env.config().setString("initgame_params_new_episode_reward", amount);
             const int64_t before = mana();
             Command complete("complete", {}, "");
             env.app().getGameFlow()->runCommand(&complete);
             return mana() - before;
         },
         true},
    };
    // A good amount passes every reader whole, without a word.
    std::vector<std::string> amounts = kBadAmounts;
    amounts.push_back("50");
    for (const Reader& reader : readers) {
        for (const std::string& amount : amounts) {
            SCOPED_TRACE(std::string(reader.name) + ": " + amount);
            const bool good = amount == "50";
            const bool failedBefore = HasFailure();
            StdoutCapture capture;
            const int64_t granted = reader.read(amount);
            const std::string log = capture.finish();
            // What a reader's own checks found went into the captured log.
            if (!failedBefore && HasFailure())
                ADD_FAILURE() << log;
            EXPECT_EQ(granted, good ? 50 : 0);
            EXPECT_EQ(warnings(log), good || (reader.zeroPaysNothing && amount == "0") ? 0u : 1u) << log;
        }
    }
}
