// The undo panel: undos counted only in the free-to-play game types, one spent
// per undo, more bought for mana after a question, the bank when mana is short.
#include "ArtifactsTestBench.h"
#include "PuzzleTestSupport.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "modes/PuzzleUndoWidget.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using puzzletest::EventLog;
using puzzletest::PuzzleWorld;

// Adds a stock of goods to the recording services. The goods are owned by the map and handed out
// as plain pointers, so replacing an entry invalidates pointers taken earlier. An unknown name
// gives null, and an amount of 0.
class PanelServices : public menustest::RecordingServices {
public:
    Commodity* getCommodity(const std::string& name) const override
    {
        auto found = goods.find(name);
        return found != goods.end() ? found->second.get() : nullptr;
    }
    int64_t getCommodityAmount(const std::string& name) const override
    {
        Commodity* good = getCommodity(name);
        return good != nullptr ? static_cast<int64_t>(good->getAmount()) : 0;
    }
    std::map<std::string, std::unique_ptr<arttest::CountingGood>> goods;
};

// Records what reaches the application's handler "".
class AppHandler : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        // Only the first parameter is kept, which is enough to tell "show_bank crossfade" from
        // other calls.
        calls.push_back(cmd + (params.empty() ? "" : " " + params[0]));
        return true;
    }
    std::vector<std::string> calls;
};

class PuzzleUndoPanelTest : public PuzzleWorld {
protected:
    void SetUp() override
    {
        PuzzleWorld::SetUp();
        write({puzzletest::fixturePackage()});
        start();
        game_ = &puzzle("puz_fix");
        services_ = std::make_unique<PanelServices>();
        // The handler is a member of the fixture, so it outlives the panel, which is reset in
        // TearDown().
        CommandDispatcher::instance().registerHandler("", &app_);
    }

    void TearDown() override
    {
        // Reverse order of creation: the panel goes before the services it works with, and both go
        // before the application.
        panel_.reset();
        services_.reset();
        PuzzleWorld::TearDown();
    }

    // The panel with its two buttons, price 2 × 10 undos, bound to the puzzle.
    PuzzleUndoWidget& makePanel(int gameType, uint64_t mana, uint64_t undos)
    {
        // Replaces the paid type set by the base fixture, before the panel is created and reads
        // anything from the device.
        device_->gameType = gameType;
        services_->goods["mana"] = std::make_unique<arttest::CountingGood>("mana", mana);
        services_->goods["undo1"] = std::make_unique<arttest::CountingGood>("undo1", undos);
        panel_ = std::make_unique<PuzzleUndoWidget>();
        TiXmlElement element("PuzzleUndoWidget");
        // The attribute holds a config key, not the price. The price of 2 is stored under that key
        // before loadFromXml() runs, and with a quantity of 10 one purchase costs 20 mana.
        element.SetAttribute("price", "undo_price_key");
        element.SetAttribute("qty", "10");
        element.SetAttribute("msg_buy", "BUY_%d");
        element.SetAttribute("msg_no_mana", "NO_MANA");
        application_->getConfig()->setString("undo_price_key", "2");
        panel_->loadFromXml(std::string(), &element);
        // Buttons and labels are handed to their parents, which then delete them. The names
        // matter: the tests look up "undo", "undo_d" and the "count" label inside each.
        for (const char* name : {"undo", "undo_d"}) {
            auto* button = new JButton(name);
            button->setOwnedByParent(true);
            auto* count = new Label("count");
            count->setOwnedByParent(true);
            button->addChild(count, 0, true);
            panel_->addChild(button, 0, true);
        }
        // The panel appears only once its settings are loaded and its buttons are in place.
        panel_->willAppear();
        return *panel_;
    }

    std::string count(const char* button)
    {
        return panel_->findChild(button, true)->findChildAs<Label>("count", true)->getText();
    }

    // A box answered with its left button (YES).
    static std::unique_ptr<JMessageBox> answeredYes()
    {
        auto box = std::make_unique<JMessageBox>(std::string());
        auto* left = new JButton("left");
        left->setOwnedByParent(true);
        box->addChild(left, 0, true);
        box->willAppear();
        // The click makes the box remember its answer, which dialogDidClose() reads later. Callers
        // pass the result of get() on a temporary, which lives until the end of that full
        // expression and so through the call.
        box->buttonClicked(left);
        return box;
    }

    PuzzleGame* game_ = nullptr;
    std::unique_ptr<PanelServices> services_;
    std::unique_ptr<PuzzleUndoWidget> panel_;
    AppHandler app_;
};

TEST_F(PuzzleUndoPanelTest, WithoutUndosLeftThePanelSellsThemForMana)
{
    EventLog panes({"e_sb_change_pane"});
    PuzzleUndoWidget& panel = makePanel(Device::GAME_TYPE_F2P, 25, 0);
    ASSERT_EQ(panel.getPrice(), 2);
    // Gives the panel something to undo, so that the missing undos are what leads to the question.
    game_->react(ReactionSource("A", "B"));
    panel.refresh();
    EXPECT_EQ(count("undo"), "0");

    EXPECT_TRUE(panel.handleCommand("undo", {}));
    // 25 mana covers the cost of 2 × 10 = 20, so the buying question comes up, with the quantity
    // put into its text.
    EXPECT_EQ(services_->take(), (std::vector<std::string>{"box BUY_10 1"}));
    EXPECT_EQ(panes.take(), (std::vector<std::string>{"e_sb_change_pane"}));
    panel.dialogDidClose(answeredYes().get(), PuzzleUndoWidget::kBuyTag);
    // 25 − 20 = 5 mana left, and 0 + 10 undos. Nothing was charged before the answer.
    EXPECT_EQ(services_->goods["mana"]->amount, 5u);
    EXPECT_EQ(services_->goods["undo1"]->amount, 10u);
    EXPECT_EQ(count("undo"), "10");
    EXPECT_TRUE(app_.calls.empty());

    // A question answered after the mana fell below the price changes nothing.
    services_->goods["undo1"]->amount = 0;
    // One below the cost of 20, so the purchase must be refused although the answer is YES.
    services_->goods["mana"]->amount = 19;
    panel.dialogDidClose(answeredYes().get(), PuzzleUndoWidget::kBuyTag);
    EXPECT_EQ(services_->goods["mana"]->amount, 19u);
    EXPECT_EQ(services_->goods["undo1"]->amount, 0u);
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"show_bank crossfade"}));

    // Too little mana: the other question, whose YES opens the bank.
    app_.calls.clear();
    panel.handleCommand("undo", {});
    EXPECT_EQ(services_->take(), (std::vector<std::string>{"box NO_MANA 2"}));
    panel.dialogDidClose(answeredYes().get(), PuzzleUndoWidget::kNoManaTag);
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"show_bank crossfade"}));
    EXPECT_EQ(services_->goods["mana"]->amount, 19u);
    // A box closed otherwise buys nothing, but the bar goes back to "main".
    JMessageBox closed{std::string()};
    panel.dialogDidClose(&closed, PuzzleUndoWidget::kBuyTag);
    EXPECT_EQ(services_->goods["mana"]->amount, 19u);
    // One event for the second "undo" command and one for each of the four closed boxes. The event
    // of the first command was already taken above.
    EXPECT_EQ(panes.take().size(), 5u);
}

TEST_F(PuzzleUndoPanelTest, AnUndoSpendsOneWhereUndosAreCountedAndNoneElsewhere)
{
    // "shown" is the label's text after one reaction; "left" is the stock of undos after one undo.
    struct Case {
        int gameType;
        uint64_t undos;
        const char* shown;
        uint64_t left;
        std::vector<std::string> events;
    };
    // In the free-to-play case the label shows the stock of 3 and the undo lowers it to 2. In the
    // other two the label shows 1 whatever the stock is, the stock stays as it was, and an undo
    // works even with a stock of 0.
    const Case cases[] = {
        {Device::GAME_TYPE_F2P, 3, "3", 2, {"event_hint_use", "event_puzzle_undo_use"}},
        {Device::GAME_TYPE_PAID, 3, "1", 3, {"event_puzzle_undo_use"}},
        {Device::GAME_TYPE_DEBUG, 0, "1", 0, {"event_puzzle_undo_use"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        // The framework has already run SetUp() once and will run TearDown() at the end, so each
        // round tears down first to keep the calls paired.
        TearDown();
        SetUp();
        EventLog events({"event_hint_use", "event_puzzle_undo_use"});
        PuzzleUndoWidget& panel = makePanel(c.gameType, 100, c.undos);
        // Before any reaction "undo_d" stands in for "undo"; the reaction below swaps them.
        EXPECT_TRUE(panel.findChild("undo_d", true)->isVisible());
        EXPECT_FALSE(panel.findChild("undo", true)->isVisible());
        // Nothing to undo: nothing happens while undos are left.
        EXPECT_TRUE(panel.handleCommand("undo", {}));
        EXPECT_TRUE(services_->take().empty());
        EXPECT_TRUE(events.take().empty());

        game_->react(ReactionSource("A", "B"));
        panel.refresh();
        EXPECT_TRUE(panel.findChild("undo", true)->isVisible());
        EXPECT_EQ(count("undo"), c.shown);
        EXPECT_TRUE(panel.handleCommand("undo", {}));
        EXPECT_EQ(services_->take(), (std::vector<std::string>{"layout UndoLayout "}));
        EXPECT_EQ(events.take(), c.events);
        EXPECT_EQ(services_->goods["undo1"]->amount, c.left);
        // The reaction had left A1 B1 C1. Taking it back returns both sources and removes the C.
        EXPECT_EQ(puzzletest::units(*game_), "A2 B2");
        // An undo itself costs no mana; mana is spent only on buying more.
        EXPECT_EQ(services_->goods["mana"]->amount, 100u);
    }
}

TEST_F(PuzzleUndoPanelTest, NothingToUndoAnswersWithASoundAndABoxButNotHandled)
{
    PuzzleUndoWidget& panel = makePanel(Device::GAME_TYPE_PAID, 0, 0);
    // The command returns false even though it shows a box, so the recorded call is what sets it
    // apart from the unknown command below.
    EXPECT_FALSE(panel.handleCommand("noting_undo", {}));
    EXPECT_EQ(services_->take(), (std::vector<std::string>{"box PUZ_NOTING_UNDO 0"}));
    EXPECT_FALSE(panel.handleCommand("other", {}));
}

} // namespace
