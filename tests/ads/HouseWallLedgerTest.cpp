// The house offer wall and the game's side of its credit together: the wall's
// ledger in the documents folder, the game's reward record in the settings.
// Whatever order the ledger starts again in (its file gone or damaged, host/
// kept aside and brought back), writes fail on either side and the wall or
// the whole game restarts, the game pays every credit the wall reports once.
#include "AdTestSupport.h"

#include "ads/IOSNativeXDelegate.h"
#include "bonus/Rewarder.h"
#include "core/HeldFiles.h"
#include "core/WriteRegistry.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseOfferWallClient.h"
#include "platform/host/MainThreadQueue.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace adtest;

namespace {

// The wall (its offers credit 25 and 15) with the game's delegate and reward
// record over the environment's settings, the documents folder being the
// environment's folder.
class WallAndGame {
public:
    explicit WallAndGame(AdEnvironment& env) : env_(env), walls_(env.dir().file("host/house_walls.json"))
    {
        HostFiles::setDocumentsFolder(env.dir().path());
        env.config().setUserFileProvider([this](Device*) { return env_.dir().file("config.txt"); });
        rewarder_.setConfigKey("social_net_ad_nativex");
        startWall();
    }
    ~WallAndGame()
    {
        HostOverlay::instance().clearItems();
        client_.reset();
        HostFiles::clearFailingWrites();
        HostFiles::setDocumentsFolder(std::string());
    }

    // One step: "25" or "15" completes that offer on the wall (shown when it
    // is not); "redeem" closes the wall and has it report, the game pay and
    // confirm; "wall-fails", "config-fails" and "writes" make the wall's or
    // the settings' writes fail or work again (what waits is written at
    // once); "gone" and "damaged" do that to the wall's file; "aside" moves
    // host/ away, "back" puts it back over what stands there; "remade" is the
    // walk after a write made the documents folder again, every store writing
    // its whole state; "wall-restart" ends the wall without a word and starts
    // it again; "game-restart" does so to the game, its settings read again
    // from the file.
    void step(const std::string& word)
    {
        SCOPED_TRACE(word);
        const std::string host = env_.dir().file("host");
        std::error_code ignored;
        if (word == "25" || word == "15") {
            if (client_->getPanel() == nullptr)
                client_->show(9);
            ASSERT_NE(client_->getPanel(), nullptr);
            client_->getPanel()->complete(word == "25" ? 0 : 1);
        } else if (word == "redeem") {
            // The wall closes (which redeems) and redeems.
            if (client_->getPanel() != nullptr)
                client_->getPanel()->close();
            MainThreadQueue::instance().drain();
            client_->redeemCurrency();
            MainThreadQueue::instance().drain();
        } else if (word == "wall-fails") {
            HostFiles::failWritesTo(walls_);
        } else if (word == "config-fails") {
            env_.device().failWrites = true;
        } else if (word == "writes") {
            HostFiles::clearFailingWrites();
            env_.device().failWrites = false;
            WriteRegistry::writeUnsaved(true);
        } else if (word == "gone") {
            std::filesystem::remove(walls_, ignored);
        } else if (word == "damaged") {
            env_.dir().write("host/house_walls.json", "{\"nativex\":\"4");
        } else if (word == "aside") {
            std::filesystem::rename(host, host + ".kept", ignored);
        } else if (word == "back") {
            std::filesystem::remove_all(host, ignored);
            std::filesystem::rename(host + ".kept", host, ignored);
        } else if (word == "remade") {
            WriteRegistry::folderRemade();
            WriteRegistry::writeUnsaved(false);
        } else if (word == "wall-restart") {
            startWall();
        } else if (word == "game-restart") {
            env_.config().reload();
            startWall();
        } else {
            ADD_FAILURE() << "no step " << word;
        }
    }

    // What the game has paid by its settings' file: a restart with every
    // write working, after the wall's last report.
    int64_t paid()
    {
        step("writes");
        step("game-restart");
        step("redeem");
        rewarder_.load();
        return static_cast<int64_t>(rewarder_.getTemp()) + rewarder_.getAmount();
    }

private:
    void startWall()
    {
        HostOverlay::instance().clearItems();
        // Ended at once: what it held in memory only is gone, as in a crash.
        client_.reset();
        delegate_.reset();
        client_ = std::make_unique<HouseOfferWallClient>(
            "nativex", true, env_.dir().file("host/house_ads.txt"), walls_,
            std::vector<HouseOfferWallPanel::Offer>{{"Play the quest", 25, ""}, {"Try a mini-game", 15, ""}});
        delegate_ = std::make_unique<IOSNativeXDelegate>(client_.get());
        delegate_->rewarder = &rewarder_;
        client_->setDelegate(delegate_.get());
        client_->start("1", "player");
        // The connection opens and redeems at once, as the adapter's start does.
        MainThreadQueue::instance().drain();
        MainThreadQueue::instance().drain();
    }

    AdEnvironment& env_;
    const std::string walls_;
    Rewarder rewarder_;
    std::unique_ptr<HouseOfferWallClient> client_;
    std::unique_ptr<IOSNativeXDelegate> delegate_;
};

} // namespace

TEST(HouseWallLedgerTest, ALedgerThatStartsAgainPaysEachCreditItReportsOnce)
{
    const struct {
        const char* steps;
        int64_t paid;
    } cases[] = {
        {"25 redeem 15 redeem", 40},
        {"25 15 redeem redeem", 40},
        // The ledger starts again after a paid report.
        {"25 redeem gone wall-restart 15 redeem", 40},
        {"25 redeem gone game-restart 15 redeem", 40},
        {"25 redeem damaged wall-restart 15 redeem", 40},
        {"25 redeem damaged 15 redeem", 40},
        {"25 redeem aside wall-restart 15 redeem", 40},
        // ... and the earlier one comes back, a credit on it or not.
        {"25 redeem aside wall-restart 15 redeem back wall-restart 25 redeem", 65},
        {"25 redeem aside wall-restart 15 redeem back wall-restart redeem", 40},
        {"25 aside wall-restart 15 redeem back wall-restart redeem", 40},
        // A report paid and not confirmed (the wall's write failed), then the
        // ledger starts again, or comes back.
        {"25 wall-fails redeem wall-restart writes redeem 15 redeem", 40},
        {"25 wall-fails redeem aside wall-restart writes 15 redeem back wall-restart redeem", 40},
        {"25 wall-fails redeem gone wall-restart writes 15 redeem", 40},
        // A report paid in memory only (the settings' write failed), then a
        // restart of the game, or of the ledger.
        {"config-fails 25 redeem game-restart writes redeem", 25},
        {"config-fails 25 redeem gone wall-restart 15 redeem writes redeem", 40},
        {"config-fails 25 redeem game-restart gone wall-restart writes 15 redeem", 40},
        {"config-fails 25 redeem aside game-restart writes 15 redeem back wall-restart redeem", 40},
        // Both sides fail, in turn and together.
        {"wall-fails config-fails 25 redeem game-restart writes redeem", 0},
        {"25 wall-fails config-fails redeem writes redeem gone wall-restart 15 redeem", 40},
        // Credit the wall holds in memory only is not reported: a crash would
        // lose it while the game had paid its places of the ledger's total,
        // and the credits completed after the restart would take them.
        {"25 redeem wall-fails 25 redeem wall-restart writes 15 redeem", 40},
        {"25 redeem wall-fails 15 redeem writes redeem", 40},
        {"25 redeem wall-fails 15 redeem config-fails 25 redeem game-restart writes redeem 15 redeem", 40},
        // The ledger's file lost with its folder, and the walk that writes
        // every store's state into the new one fails: written again later.
        {"25 gone wall-fails remade writes game-restart redeem", 25},
        {"25 aside wall-fails remade writes game-restart 15 redeem", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        AdEnvironment env;
        HeldFiles::clear();
        int64_t paid = -1;
        {
            WallAndGame world(env);
            std::istringstream words(c.steps);
            for (std::string word; words >> word;)
                world.step(word);
            paid = world.paid();
        }
        EXPECT_EQ(paid, c.paid);
    }
}
