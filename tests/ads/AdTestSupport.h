#pragma once

// The ad tests' world: a device of a chosen game type, a configuration with
// the program's defaults, a clock the test sets, the goods' mana, recorded
// message boxes, a scripted mediation client and a trace file.
#include "ads/AdClasses.h"
#include "ads/IOSAdvertisementManager.h"
#include "ads/IOSHeyzap.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Trace.h"
#include "ads/OfferWallClients.h"
#include "core/SchedulerTime.h"
#include "online/Networking.h"
#include "platform/audio/MusicManager.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/MediationClient.h"
#include "platform/host/OfferWallClient.h"
#include "support/FixedGood.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace adtest {

// A mediation client whose availability the test sets; the test plays the
// client's callbacks through the delegates it was given.
class ScriptedMediationClient : public MediationClient {
public:
    void start(const std::string&) override { started = true; }
    bool isStarted() const override { return started; }
    void fetch() override { ++fetches; }
    bool isVideoAvailable() const override { return plain; }
    bool isRewardedVideoAvailable() const override { return rewarded; }
    bool isInterstitialAvailable() const override { return interstitial; }
    // All kinds of showing go into one list, so a test can check their order across kinds; the
    // label "x" is recorded here as "plain x".
    void showVideo(const std::string& label) override { shown.push_back("plain " + label); }
    void showRewardedVideo(const std::string& label) override { shown.push_back("rewarded " + label); }
    void showInterstitial() override { shown.push_back("interstitial"); }
    void showDebug() override { shown.push_back("debug"); }
    void setVideoDelegate(VideoDelegate* delegate) override { videoDelegate = delegate; }
    void setRewardedVideoDelegate(VideoDelegate* delegate) override { rewardedDelegate = delegate; }

    bool started = false;
    // The one kind that is off by default: a test must set it before an unrewarded video can be
    // offered.
    bool plain = false;
    bool rewarded = true;
    bool interstitial = true;
    int fetches = 0;
    std::vector<std::string> shown;
    // Both delegates stay null until the ad code sets them, so a test must not play a callback
    // before that.
    VideoDelegate* videoDelegate = nullptr;
    VideoDelegate* rewardedDelegate = nullptr;
};


// An offer-wall client whose state the test sets; the test plays its
// callbacks through the delegate.
class ScriptedWallClient : public OfferWallClient {
public:
    void setDelegate(Delegate* value) override { delegate = value; }
    void start(const std::string& appId, const std::string& userId) override
    {
        calls.push_back("start " + appId + " " + userId);
    }
    void fetch(int placement) override { calls.push_back("fetch " + std::to_string(placement)); }
    // Only placements 9 and 1 can be ready; another number gives false whatever the flags say.
    bool isReady(int placement) const override { return placement == 9 ? ready9 : placement == 1 ? ready1 : false; }
    bool isAvailable() const override { return available; }
    void show(int placement) override { calls.push_back("show " + std::to_string(placement)); }
    void redeemCurrency() override { calls.push_back("redeem"); }
    void confirmRedeemed(const Receipt& receipt) override
    {
        // With a ledger the line reads "confirm ledger@total"; with an empty ledger the "ledger@"
        // part is left out.
        calls.push_back("confirm " + (receipt.ledger.empty() ? std::string() : receipt.ledger + "@") +
                        std::to_string(receipt.total));
    }

    Delegate* delegate = nullptr;
    bool ready9 = true;
    bool ready1 = true;
    bool available = true;
    std::vector<std::string> calls;
};

// Mana that counts the free amounts added.
class ManaGood : public FixedGood {
public:
    ManaGood() : FixedGood(0) {}
    // The base class's add is not called, so these two sums are the whole record of what was
    // given, split by the paid flag.
    void add(uint64_t value, bool paid) override { (paid ? paidAdded : freeAdded) += value; }
    uint64_t freeAdded = 0;
    uint64_t paidAdded = 0;
};

class AdServices : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    SchedulerTime* getScheduler() const override { return scheduler; }
    Networking* getNetworking() const override { return networking; }
    int64_t getCurrentTime() const override { return now; }
    // Every key but one comes back unchanged, so recorded boxes show localization keys that do not
    // depend on a language.
    std::string localize(const std::string& key) const override { return key == "SHOP_AVAILABLE_MANA" ? "Mana" : key; }
    // Any good other than "mana" is answered with null.
    Commodity* getCommodity(const std::string& name) const override { return name == "mana" ? mana : nullptr; }
    MusicManager* getMusicManager() const override { return music; }
    // The delegate is dropped and no box is returned, so nothing here reports a button or a close;
    // the test sees the request only as "text|first|second" in boxes.
    JMessageBox* showMessageBox(DialogDelegate*, uint64_t, const std::string& text, const std::string& first,
                                const std::string& second) override
    {
        boxes.push_back(text + "|" + first + "|" + second);
        return nullptr;
    }

    Config* config = nullptr;
    SchedulerTime* scheduler = nullptr;
    Networking* networking = nullptr;
    // Time stands still until a test assigns a new value.
    int64_t now = 1700000000;
    Commodity* mana = nullptr;
    MusicManager* music = nullptr;
    std::vector<std::string> boxes;
};

// "NAME DATA" of the events of the names given ("-" without text data).
class EventLog : public EventListener {
public:
    explicit EventLog(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        // Event data may hold no text, and a null pointer must not be appended to a string.
        const char* text = event.data.text();
        lines.push_back(event.name + " " + (text != nullptr ? text : "-"));
        return false;
    }
    std::vector<std::string> take()
    {
        // Swapping empties the log, so the next call returns just the events that arrived in
        // between.
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

class AdEnvironment {
public:
    explicit AdEnvironment(int gameType = Device::GAME_TYPE_FREE) : device_(new NullDevice)
    {
        device_->gameType = gameType;
        Device::setInstance(device_);
        config_.setDefaults();
        services_.config = &config_;
        ScreenServices::setInstance(&services_);
        registerAdClasses();
        // The maker gives ownership away and keeps a raw pointer, so mediation is valid only while
        // the receiver keeps the client. A second client made later replaces the first in this
        // pointer.
        IOSHeyzap::setClientMaker([this] {
            auto client = std::make_unique<ScriptedMediationClient>();
            mediation = client.get();
            return client;
        });
        // Any network name other than "nativex" ends up in the supersonic pointer.
        OfferWallClients::setMaker([this](const std::string& network) {
            auto client = std::make_unique<ScriptedWallClient>();
            (network == "nativex" ? nativex : supersonic) = client.get();
            return client;
        });
        BundleInfo::setMain(std::make_shared<BundleInfo>(BundleInfo::fromText(kBundle)));
        services_.scheduler = &scheduler_;
        services_.mana = &mana_;
        services_.music = &music_;
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor; on failure the test goes on and is reported as failed.
        EXPECT_TRUE(Trace::open(dir_.file("trace.txt")));
    }

    static constexpr const char* kBundle =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>VTPlatform</key><string>UNIVERSAL</string>"
        "<key>Advertisement</key><dict>"
        "<key>Heyzap</key><dict><key>PublisherID</key><string>house</string></dict>"
        "<key>NativeX</key><dict><key>AppID</key><string>1</string><key>AppTitle</key><string>Zemble</string></dict>"
        "<key>Supersonic</key><dict><key>Key</key><string>k</string></dict>"
        "</dict></dict></plist>";
    ~AdEnvironment()
    {
        // The manager goes first, while the device, services and bundle are still installed. Left
        // to member destruction it would end after this body, with the global slots already null.
        manager_.reset();
        // Closed before dir_, which holds the trace file, is destroyed.
        Trace::close();
        // Both makers capture this, so they must be removed before the environment is gone.
        IOSHeyzap::setClientMaker(nullptr);
        OfferWallClients::setMaker(nullptr);
        BundleInfo::setMain(nullptr);
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // A new installed manager, with a fixed count of opened elements.
    IOSAdvertisementManager& manager()
    {
        // Built on the first call, so a test can change the configuration or the bundle
        // beforehand. Later calls return the same manager until dropManager().
        if (manager_ == nullptr) {
            manager_ = std::make_unique<IOSAdvertisementManager>();
            IOSAdvertisementManager::install(manager_.get());
            // The counter reads the field at each call, so a test can change opened after the
            // manager exists.
            manager_->setOpenedElementsCounter([this] { return opened; });
        }
        return *manager_;
    }
    // Configuration, services and trace stay as they are, so the next manager() starts over them
    // much as a restarted game would.
    void dropManager() { manager_.reset(); }
    // The trace lines of one kind ("ad"), without the kind.
    std::vector<std::string> trace(const std::string& kind) const
    {
        // Reads the whole file on each call, so lines returned earlier come back again.
        std::istringstream in(TempDir::read(dir_.file("trace.txt")));
        std::vector<std::string> lines;
        // The blank after the kind belongs to the match: for "ad", the line "ad x" gives "x",
        // while "ads x" is passed over.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(kind + " ", 0) == 0)
                lines.push_back(line.substr(kind.size() + 1));
        return lines;
    }

    Config& config() { return config_; }
    SchedulerTime& scheduler() { return scheduler_; }
    ManaGood& mana() { return mana_; }
    MusicManager& music() { return music_; }
    AdServices& services() { return services_; }
    NullDevice& device() { return *device_; }
    const TempDir& dir() const { return dir_; }

    int64_t opened = 20;
    // The three client pointers are null until the ad code asks the matching maker for a client.
    ScriptedMediationClient* mediation = nullptr;
    ScriptedWallClient* nativex = nullptr;
    ScriptedWallClient* supersonic = nullptr;

private:
    // Declared first and therefore destroyed last, so the folder outlasts the other members.
    TempDir dir_;
    NullDevice* device_;
    Config config_;
    AdServices services_;
    SchedulerTime scheduler_;
    ManaGood mana_;
    MusicManager music_;
    std::unique_ptr<IOSAdvertisementManager> manager_;
};

} // namespace adtest
