// The product's episode tree: a locked episode shows the artifacts box and is
// current meanwhile; skipping for mana, free in the paid game or with
// unlimited mana, the bank box without enough (or without any) mana; a queued
// "show_a_msg" speaks of the current game.
#include "../ui/MessageBoxTestSupport.h"
#include "ScreensTestSupport.h"
#include "support/BuildPaths.h"

#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/MessageQueue.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "modes/ArtifactsEpisodeMessageBox.h"
#include "ui/Label.h"
#include "screens/ZOTreeMainGame.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "support/SizedImage.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the episode tree through its commands and answers its dialogs as a player would, against
// a fixture game with two packages. The device decides whether goods are sold and whether the game
// is paid, and the host lets the dialog queue show boxes at once. A test sends a command, lets the
// queue run in 20 ms steps, presses a button of the box that came up and then checks mana, episode
// state and the current game. Dialogs need those steps both to appear and to close, so the helpers
// run them around each answer.
class TreeDevice : public NullDevice {
public:
    bool hasInAppSupport() override { return sells; }
    bool sells = true;
};

// The queue may show its dialogs at once.
class TreeDialogHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }
};

class EpisodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new TreeDevice;
        Device::setInstance(device);
        ScreenScaler::instance().setWindowSize(1024, 768);
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout());
        std::string artifactsBox = messageBoxLayout();
        // The last "</" starts the root's closing tag, so the added widgets become children of the
        // root.
        artifactsBox.insert(artifactsBox.rfind("</"), "<Widget name=\"artifacts_content\" width=\"300\" height=\"80\">"
                                                      "<Widget name=\"artifact_1\"><Image name=\"img_a\"/></Widget>"
                                                      "</Widget><Text name=\"txt_mana\"/><Text name=\"text3\"/>");
        env.writeLayout(ArtifactsEpisodeMessageBox::kDefaultLayout, artifactsBox);
        env.cache().addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        env.makeCurrentGame(BuildPaths::fixturesDir() + "/screens/tree/data", "main_game_1");
        dialogs().setHost(&host);
    }
    void TearDown() override
    {
        // The tree and its artifacts box are still alive here; queued boxes must go before the
        // members are destroyed, and the host is detached after that.
        dialogs().closeAll(true);
        dialogs().setHost(nullptr);
    }

    GameFlow& flow() { return *env.application().getGameFlow(); }
    Config& config() { return *env.application().getConfig(); }
    DialogManager& dialogs() { return *env.application().getDialogManager(); }
    // The good "mana" holding `amount`.
    Commodity* loadMana(uint64_t amount)
    {
        env.application().getCommodityManager()->loadFile(
            env.dir().write("goods.xml", "<Commodities><Commodity name=\"mana\"/></Commodities>"));
        Commodity* mana = env.application().getCommodity("mana");
        // Whatever the good already holds is used up first, so the amount afterwards is exactly
        // the one asked for.
        mana->consume(mana->getAmount());
        mana->add(amount, false);
        return mana;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            dialogs().update(JTime::fromMilliseconds(20));
    }
    // The shown box, after the queue brought it up.
    JMessageBox* shownBox()
    {
        // 30 steps are 600 ms of dialog time. The result is null when nothing is shown or the
        // dialog is not a message box.
        frames(30);
        return dynamic_cast<JMessageBox*>(dialogs().currentDialog());
    }
    // Answers the shown box with its button and lets the queue close it.
    void answer(const char* button)
    {
        // A failed assertion leaves only this helper; the calling test goes on with its own
        // checks.
        JMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        box->buttonClicked(box->findChildAs<JButton>(button, true));
        // 60 steps, 1200 ms, give the old box time to close and a following one time to come up.
        frames(60);
    }
    void chooseLocked()
    {
        tree.handleCommand("play_episode", {"main_game_2"});
    }
    std::string savedText(const std::string& file)
    {
        // A file that cannot be opened gives an empty text, so a search in it finds nothing.
        std::ifstream in(env.application().getDocumentsPath(file));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before the tree, so it is destroyed after it.
    ScreensEnvironment env;
    // Owned by the device holder.
    TreeDevice* device = nullptr;
    TreeDialogHost host;
    ZOTreeMainGame tree;
};

TEST_F(EpisodeTreeTest, LockedEpisodeShowsTheBoxAndSkippingWithThePriceOpensIt)
{
    // Exactly the price: skipping takes all 100 and leaves 0.
    Commodity* mana = loadMana(100);
    chooseLocked();
    // The episode is current as soon as it is chosen, before the box is answered.
    EXPECT_EQ(flow().getCurrentGameName(), "main_game_2");
    JMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, &tree.getArtifactsBox());
    EXPECT_EQ(box->getDialogId(), "adialog");
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextRight), "SKIP_FOR_MANA");
    EXPECT_EQ(box->findChildAs<Label>("txt_mana", true)->getText(), "100");
    answer("right");
    EXPECT_EQ(mana->getAmount(), 0u);
    EXPECT_TRUE(flow().getGame("main_game_2")->canBeOpened());
    // The unlocking is written to the package's save file as part of the skip, not just kept in
    // memory.
    EXPECT_NE(savedText("main_game_2_save.xml").find("CanOpened"), std::string::npos);
}

TEST_F(EpisodeTreeTest, OneManaShortShowsTheBankBoxWhoseYesLeadsToTheShop)
{
    Commodity* mana = loadMana(99);
    chooseLocked();
    answer("right");
    // A refused skip takes nothing: the 99 stay and the episode remains closed.
    EXPECT_EQ(mana->getAmount(), 99u);
    EXPECT_FALSE(flow().getGame("main_game_2")->canBeOpened());
    JMessageBox* bank = shownBox();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->getDialogId(), "no_mana");
    EXPECT_EQ(bank->getTexts().at(JMessageBox::kTextMessage), "ENOUGH_MANA");
    // Yes leads to the mana shop.
    env.setLandscape(false);
    // The layout and its file have to be in place before the answer, which starts the switch to
    // "ShopMoney". The list is for portrait only, which is why landscape is turned off first.
    env.writeLayout("shop_money.xml", "<Layout/>");
    env.application().getLayoutManager()->loadLayoutsText(
        "<Layouts aspect=\"portrait\"><Layout name=\"ShopMoney\" xml=\"shop_money.xml\"/></Layouts>", "layouts.xml");
    answer("left");
    ChangeWidgetController& switcher = env.application().getLayoutSwitcher();
    // The switch takes several updates; the limit of 30 turns a switch that never happens into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 30 && switcher.getCurrentName() != "ShopMoney"; ++i)
        switcher.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(switcher.getCurrentName(), "ShopMoney");
}

TEST_F(EpisodeTreeTest, UnlimitedManaAndThePaidGameSkipForNothing)
{
    // Round 0 has unlimited mana and 5 in stock, far below the price of 100; round 1 has the paid
    // game instead.
    for (int round = 0; round < 2; ++round) {
        Commodity* mana = round == 0 ? loadMana(5) : nullptr;
        if (round == 0)
            config().setBool("mana_unlimited_purchased", true);
        else
            device->gameType = Device::GAME_TYPE_PAID;
        // The first round opened the episode, so it is locked again and the other game made
        // current before each choice.
        flow().getGame("main_game_2")->setCanOpened(false);
        flow().setCurrentGame("main_game_1");
        chooseLocked();
        answer("right");
        EXPECT_TRUE(flow().getGame("main_game_2")->canBeOpened()) << round;
        if (mana != nullptr) {
            EXPECT_EQ(mana->getAmount(), 5u);
        }
        // Cleared so that the second round passes through the paid game alone.
        config().setBool("mana_unlimited_purchased", false);
    }
}

TEST_F(EpisodeTreeTest, WithoutAManaGoodTheBankBoxShows)
{
    // No mana good is loaded in this test, and the box then carries a different message from the
    // one for too little mana.
    device->sells = false;
    chooseLocked();
    answer("right");
    EXPECT_FALSE(flow().getGame("main_game_2")->canBeOpened());
    JMessageBox* bank = shownBox();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->getTexts().at(JMessageBox::kTextMessage), "SHOP_NO_MANA");
}

TEST_F(EpisodeTreeTest, QueuedMessageShowsTheBoxOnceForTheCurrentGame)
{
    loadMana(100);
    // An earlier choice of the locked episode, closed without an answer.
    chooseLocked();
    answer("close");
    // Closing the box without an answer does not clear the pending package, so the queued message
    // has to replace it.
    EXPECT_EQ(tree.getPendingPackage(), "main_game_2");
    // Another game becomes current; a screen asks for the box.
    flow().getGame("main_game_1")->setCanOpened(false);
    flow().setCurrentGame("main_game_1");
    env.application().getMessageQueue().addMessage("show_a_msg", "1");
    tree.willAppear();
    EXPECT_EQ(tree.getPendingPackage(), "main_game_1");
    answer("right");
    // The skip goes to the package that was current when the message was taken, not to the one
    // chosen earlier.
    EXPECT_TRUE(flow().getGame("main_game_1")->canBeOpened());
    EXPECT_FALSE(flow().getGame("main_game_2")->canBeOpened());
    // The message is used up.
    tree.willAppear();
    EXPECT_EQ(shownBox(), nullptr);
}

// A handler that records the commands it is sent.
class RecordingHandler : public CommandHandler {
public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        // Only the first parameter is kept, joined by a space.
        words.push_back(cmd + (params.empty() ? "" : " " + params[0]));
        return true;
    }
    std::vector<std::string> words;
};

TEST_F(EpisodeTreeTest, ShowResetTogglesTheResetButtonsAndIsAlwaysAnswered)
{
    // No "reset" handler is registered yet, and the command still counts as handled.
    EXPECT_TRUE(tree.handleCommand("show_reset", {}));
    RecordingHandler reset;
    CommandDispatcher::instance().registerHandler("reset", &reset);
    // The parameter is not passed on: the handler receives "toggle" whatever was sent.
    EXPECT_TRUE(tree.handleCommand("show_reset", {"ignored"}));
    EXPECT_EQ(reset.words, std::vector<std::string>{"toggle"});
    // The dispatcher is a singleton and holds a pointer to this local handler, so it is removed
    // before the handler goes out of scope.
    CommandDispatcher::instance().unregisterHandler("reset", &reset);
    std::string line;
    tree.describe(line);
    EXPECT_EQ(line, " pending=-");
}

TEST_F(EpisodeTreeTest, ResettingTheMainGameResetsEveryMainPackageAndStartsTheFirst)
{
    for (const char* package : {"main_game_1", "main_game_2"})
        flow().getGame(package)->openElement("Steam", 0, false);
    flow().setCurrentGame("main_game_2");
    // "main_game" stands for both packages. It stays pending as given until the box is answered,
    // and then the first package takes its place.
    EXPECT_TRUE(tree.handleCommand("reset", {"main_game"}));
    std::string line;
    tree.describe(line);
    EXPECT_EQ(line, " pending=main_game");
    answer("left");
    for (const char* package : {"main_game_1", "main_game_2"})
        EXPECT_EQ(flow().getGame(package)->getOpenedElements().count("Steam"), 0u) << package;
    EXPECT_EQ(flow().getCurrentGameName(), "main_game_1");
    EXPECT_EQ(tree.getPendingPackage(), "main_game_1");
}

TEST_F(EpisodeTreeTest, ResettingOnePackageResetsItMakesItCurrentAndStartsIt)
{
    for (const char* package : {"main_game_1", "main_game_2"}) {
        flow().getGame(package)->openElement("Steam", 0, false);
        flow().getGame(package)->saveToFile();
    }
    // The other package is current, so the change to main_game_1 after the reset can be seen.
    flow().setCurrentGame("main_game_2");
    EXPECT_TRUE(tree.handleCommand("reset", {"main_game_1"}));
    answer("left");
    EXPECT_EQ(flow().getGame("main_game_1")->getOpenedElements().count("Steam"), 0u);
    // Progress in the package that was not named must survive.
    EXPECT_EQ(flow().getGame("main_game_2")->getOpenedElements().count("Steam"), 1u);
    EXPECT_EQ(flow().getCurrentGameName(), "main_game_1");
    // No answers YES to nothing.
    flow().getGame("main_game_1")->openElement("Steam", 0, false);
    EXPECT_TRUE(tree.handleCommand("reset", {"main_game_1"}));
    answer("right");
    EXPECT_EQ(flow().getGame("main_game_1")->getOpenedElements().count("Steam"), 1u);
}

// No game is made current here, so the queued message has nothing to speak of and no dialog may
// enter the queue.
TEST(EpisodeTreeNoGameTest, NoCurrentGameShowsNoBox)
{
    ScreensEnvironment env;
    env.application().createConfig();
    ZOTreeMainGame tree;
    env.application().getMessageQueue().addMessage("show_a_msg", "1");
    tree.willAppear();
    EXPECT_EQ(env.application().getDialogManager()->getQueuedCount(), 0u);
    // Skipping with no game named changes nothing either.
    tree.dialogDidClose(&tree.getArtifactsBox(), 0);
}

} // namespace
