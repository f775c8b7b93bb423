// The model on an installed services table alone, without a program: the game
// flow's goods, its box for missing mana and its loading, and the game clock.
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/GotoBankHandler.h"
#include "platform/host/HostClock.h"

#include "support/NullModelServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Goods by name, a frame time and message boxes, with every call recorded.
class RecordingModelServices : public NullModelServices {
public:
    std::optional<int64_t> getFrameTime() const override { return frameTime; }
    bool hasGood(const std::string& name) const override { return goods.count(name) != 0; }
    uint64_t getGoodAmount(const std::string& name) const override
    {
        auto found = goods.find(name);
        return found != goods.end() ? found->second : 0;
    }
    void addGood(const std::string& name, uint64_t amount, bool paid) override
    {
        calls.push_back("add " + name + " " + std::to_string(amount) + (paid ? " paid" : ""));
    }
    void consumeGood(const std::string& name, uint64_t amount) override
    {
        calls.push_back("consume " + name + " " + std::to_string(amount));
    }
    // The good's name, kept by the table.
    EventValue getGoodEventValue(const std::string& name) const override
    {
        auto found = goods.find(name);
        return found != goods.end() ? EventValue(found->first) : EventValue();
    }
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t, const std::string& text,
                                const std::string& first, const std::string& second) override
    {
        calls.push_back("box " + text + " " + first + " " + second +
                        (dynamic_cast<GotoBankHandler*>(delegate) != nullptr ? " bank" : ""));
        return nullptr;
    }
    void changeLayout(const std::string& name, const std::string& param) override
    {
        calls.push_back("layout " + name + " " + param);
    }

    std::optional<int64_t> frameTime;
    std::map<std::string, uint64_t> goods;
    std::vector<std::string> calls;
};

// Records the hint-use events with their text data.
class HintUseLog : public EventListener {
public:
    HintUseLog() { subscribe(kEventHintUse); }
    bool onEvent(const Event& event) override
    {
        const char* text = event.data.text();
        lines.push_back(text != nullptr ? text : "-");
        return false;
    }
    std::vector<std::string> lines;
};

TEST(ModelServicesTest, TheGameFlowSpendsTheGoodsOfTheTable)
{
    RecordingModelServices services;
    services.goods = {{"hint1", 3}, {"hint2", std::numeric_limits<uint64_t>::max()}, {"mana", 5}};
    GameFlow flow;
    HintUseLog log;

    // Counts: as held, capped at the largest signed count, 0 for a good the
    // table does not have.
    EXPECT_EQ(flow.getHintCount(1), 3);
    EXPECT_EQ(flow.getHintCount(2), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(flow.getHintCount(3), 0);

    // A hint takes one of its good and names the good in its event; a hint
    // without a good takes nothing and sends nothing.
    flow.useHint(1);
    flow.useHint(3);
    EXPECT_EQ(services.calls, std::vector<std::string>{"consume hint1 1"});
    EXPECT_EQ(log.lines, std::vector<std::string>{"hint1"});

    // No current game: no ghost is bought.
    services.calls.clear();
    EXPECT_FALSE(flow.openGhostElementForMana("Fire", 1));
    EXPECT_TRUE(services.calls.empty());
}

TEST(ModelServicesTest, TheMissingManaBoxAnswerIsNotLeftBehindWithoutABox)
{
    // Without a device there are no in-app purchases: the one-button box. The
    // table shows none, so nothing will ever close it and the answer must not
    // stay (the sanitizer's leak check sees one that does).
    RecordingModelServices services;
    GameFlow flow;
    flow.showNotEnoughManaBox();
    EXPECT_EQ(services.calls, std::vector<std::string>{"box SHOP_NO_MANA MESSAGEBOX_CANCEL  bank"});

    // The answer of a box closed other than by its left button opens nothing.
    services.calls.clear();
    (new GotoBankHandler)->dialogDidClose(nullptr, 0);
    EXPECT_TRUE(services.calls.empty());
}

TEST(ModelServicesTest, AGameFlowWithoutProgramLoadsNothing)
{
    NullModelServices services;
    GameFlow flow;
    flow.load();
    EXPECT_TRUE(flow.getGames().empty());
    EXPECT_EQ(flow.getHintCount(1), 0);
    EXPECT_TRUE(flow.queueNextLocation());
    flow.showSwitchedToEpisode();
    flow.showNotEnoughManaBox();
}

TEST(ModelServicesTest, TheGameClockFollowsTheFrameTime)
{
    RecordingModelServices services;
    services.frameTime = 1234;
    EXPECT_EQ(GameClock::currentTime(), 1234);
    EXPECT_GT(GameClock::wallTime(), 1234);

    // No frame time: the wall clock.
    services.frameTime.reset();
    const int64_t before = HostClock::wallSeconds();
    const int64_t now = GameClock::currentTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, HostClock::wallSeconds());

    GameClock::fix(77);
    EXPECT_EQ(GameClock::currentTime(), 77);
    GameClock::release();
}

} // namespace
