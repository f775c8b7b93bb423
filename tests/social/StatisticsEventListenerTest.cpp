// The mapping of game events to statistics: the amount rules of the table's
// rows, the purchase form, the rows that send nothing and the one that goes to
// the device's own statistics log instead of the queue.
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "model/Game.h"
#include "modes/BaseInfo.h"
#include "resources/HttpForm.h"
#include "social/StatisticsEventListener.h"
#include "social/StatisticsManager.h"
#include "support/MemoryDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LoggingDevice : public MemoryDevice {
public:
    // Name and data are joined with a space, so one string comparison checks both. Entries here
    // went to the device's log, not to the queue.
    void logStatEvent(const std::string& name, const std::string& data) override { logged.push_back(name + " " + data); }
    std::vector<std::string> logged;
};

// A package of a chosen kind.
class KindGame : public Game {
public:
    explicit KindGame(std::string kind) : kind_(std::move(kind)) {}
    const std::string& getGameType() const override { return kind_; }

private:
    // Must be a member, because getGameType() returns a reference to it.
    std::string kind_;
};

class StatisticsMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = new LoggingDevice;
        Device::setInstance(device_);
        // The sender returns false for each form, so the forms stay in the queue, where queued()
        // can read them.
        sink_ = std::make_unique<StatisticsManager>("/docs/statistics.xml", [](const HttpForm&) { return false; });
        StatisticsEventListener::instance().attach(sink_.get());
    }
    void TearDown() override
    {
        // The listener goes before the queue it points to, and the device goes last, after both.
        StatisticsEventListener::destroy();
        sink_.reset();
        Device::setInstance(nullptr);
    }

    // "NAME AMOUNT" of each queued form, the amount as the request holds it.
    std::vector<std::string> queued() const
    {
        std::vector<std::string> out;
        for (const HttpForm& form : sink_->queuedForms()) {
            // Relies on the amount following the event and ending the request. The offsets 7 and 8
            // are the lengths of "&event=" and "&amount=". An empty amount leaves a trailing
            // space, as in "STAT_SHOP_OPEN ".
            const size_t event = form.action.find("&event=");
            const size_t amount = form.action.find("&amount=");
            out.push_back(form.action.substr(event + 7, amount - event - 7) + " " + form.action.substr(amount + 8));
        }
        return out;
    }

    LoggingDevice* device_ = nullptr;
    std::unique_ptr<StatisticsManager> sink_;
};

TEST_F(StatisticsMapping, AmountsOfTheRows)
{
    BaseInfo gold("gold", "", "");
    const std::vector<std::string> submitted = {"water", "fire"};
    KindGame puzzleGame("puzzle");
    KindGame mainGame("main");
    // Typed as Game*, so that EventValue is given the base class pointer and not a KindGame*.
    Game* puzzle = &puzzleGame;
    Game* other = &mainGame;
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // The expected strings show how each row encodes. The generic statistic turns "a b" into a%20b
    // and then escapes the percent sign again, giving a%2520b; the plain text row encodes once.
    // The artifact row sorts water, fire into fire_water after the base name, while the pentagram
    // row keeps the given order and its comma becomes %2C. A missing kids-safe value counts as
    // off.
    const std::vector<Case> cases = {
        {"generic statistic, amount encoded twice",
         [] { sendNamedEvent("event_common_send_stat_cstring", EventValue("STAT_ERROR"), EventValue("a b")); },
         {"STAT_ERROR a%2520b"}},
        {"generic statistic without a name", [] { sendNamedEvent("event_common_send_stat_cstring"); }, {}},
        {"empty row", [] { sendNamedEvent("event_shop_open"); }, {"STAT_SHOP_OPEN "}},
        {"artifact attempt, names in byte order",
         [&] { sendNamedEvent("event_artifact_creation_attempt", EventValue(&gold), EventValue(submitted)); },
         {"STAT_ARTIFACT_CREATION_ATTEMPT gold_fire_water"}},
        {"artifact attempt without names",
         [&] { sendNamedEvent("event_artifact_creation_attempt", EventValue(&gold)); },
         {"STAT_ARTIFACT_CREATION_ATTEMPT "}},
        {"completed puzzle", [&] { sendNamedEvent("event_game_complete", EventValue(puzzle), EventValue(puzzle)); },
         {"STAT_PUZZLE_COMPLETE "}},
        {"completed main package", [&] { sendNamedEvent("event_game_complete", EventValue(other), EventValue(other)); },
         {}},
        {"kids-safe on", [] { sendNamedEvent("event_kids_safe_toggle", EventValue(), EventValue(1)); },
         {"STAT_KIDS_SAFE_TOGGLE on"}},
        {"kids-safe off", [] { sendNamedEvent("event_kids_safe_toggle"); }, {"STAT_KIDS_SAFE_TOGGLE off"}},
        {"wikipedia without data", [] { sendNamedEvent("event_wikipedia_click"); }, {}},
        {"plain text row", [] { sendNamedEvent("event_fortune_spin", EventValue(), EventValue("a b")); },
         {"STAT_FORTUNE_SPIN a%20b"}},
        {"pentagram list", [&] { sendNamedEvent("event_messagebox_pentagram_open", EventValue(), EventValue(submitted)); },
         {"STAT_MESSAGEBOX_PENTAGRAM_OPEN water%2Cfire"}},
        {"server reward above zero (already counted by the bonus checker)",
         [] { sendNamedEvent("event_mana_reward_received", EventValue(), EventValue(uint64_t(5))); }, {}},
        {"reaction failed goes elsewhere",
         [] {
             // The event carries only the address of this local object, which is gone when the
             // lambda returns, so the listener has to read it during the call.
             Json json(R"({"element1":"Fire","element2":"Water"})");
             sendNamedEvent("event_element_reaction_failed", EventValue(), EventValue(&json));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops whatever an earlier case stored under the same path, so each case starts with an
        // empty queue.
        device_->files.clear();
        sink_.reset(new StatisticsManager("/docs/statistics.xml", [](const HttpForm&) { return false; }));
        // Until this call the listener still has the address of the replaced queue, so no event
        // may be sent between these two steps.
        StatisticsEventListener::instance().attach(sink_.get());
        c.send();
        EXPECT_EQ(queued(), c.expected);
    }
    // Checked once after the loop, because the device lives through all the cases: exactly one
    // entry means no other row wrote to the log.
    EXPECT_EQ(device_->logged, (std::vector<std::string>{"STAT_REACTION_FAILED Fire_Water"}));
}

TEST_F(StatisticsMapping, FortumoPurchaseIsAPostWithPriceAndCurrency)
{
    // The last two words become the price and the currency. The rest is the amount, where the
    // double space shrinks to one: fortumo_pack%20Gems. The plus sign in the ticket is encoded as
    // %2B.
    Json json(R"({"id":"fortumo_pack  Gems 99 RUB","ticket":"t+1"})");
    sendNamedEvent("event_inapp_buy", EventValue(), EventValue(&json));
    std::vector<HttpForm> forms = sink_->queuedForms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].method, HttpForm::kFieldsInPostBody);
    EXPECT_EQ(forms[0].fieldNames, (std::vector<std::string>{"ticket", "price", "currency"}));
    EXPECT_EQ(forms[0].fieldValues, (std::vector<std::string>{"t%2B1", "99", "RUB"}));
    EXPECT_EQ(queued(), (std::vector<std::string>{"STAT_INAPP_BUY fortumo_pack%20Gems"}));

    // An id without the price words and without a ticket adds no form fields, and its name is
    // passed on unchanged.
    Json plain(R"({"id":"pack_1"})");
    sendNamedEvent("event_inapp_buy", EventValue(), EventValue(&plain));
    forms = sink_->queuedForms();
    // The queue was not replaced in between, so the first purchase is still at index 0 and the new
    // one follows it.
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_TRUE(forms[1].fieldNames.empty());
    EXPECT_EQ(queued().back(), "STAT_INAPP_BUY pack_1");
}

TEST_F(StatisticsMapping, NothingWithoutASinkAndNothingAfterItsOwnerLetItGo)
{
    // The queue itself stays alive after the detach, so queued() can show that the event did not
    // reach it.
    StatisticsEventListener::instance().detach(sink_.get());
    sendNamedEvent("event_shop_open");
    EXPECT_TRUE(queued().empty());
    // Attaching null is allowed and means the same as having no sink: the event is dropped.
    StatisticsEventListener::instance().attach(nullptr);
    sendNamedEvent("event_shop_open");
    EXPECT_TRUE(queued().empty());
}

} // namespace
