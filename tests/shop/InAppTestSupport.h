#pragma once

// The goods fixture with the bank's pieces: services that record the boxes and
// the wait screen, the price folders, and, for the purchase tests, a device
// whose store is the local test store (catalogue in the data folder, outcomes
// and ledger in the documents folder) with a manager on it.

#include "bonus/BonusChecker.h"
#include "application/ApplicationServices.h"
#include "bonus/BonusPack.h"
#include "bonus/ShopBonusMessageBox.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "platform/host/BundleInfo.h"
#include "core/SchedulerTime.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostServices.h"
#include "platform/host/MainThreadQueue.h"
#include "platform/ios/iOSDevice.h"
#include "resources/Localization.h"
#include "shop/GoodsTestSupport.h"
#include "shop/InAppManager.h"
#include "shop/PriceFormat.h"
#include "support/MainThreadPump.h"
#include "utils/ofUtils.h"

#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace inapptest {

// The application's answers, with every box text and wait-screen call noted.
class RecordingServices : public ApplicationServices {
public:
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        boxes.push_back(text);
        return ApplicationServices::showMessageBox(delegate, tag, text, firstCaption, secondCaption);
    }
    // The bonus checker's reward box: its message text is recorded.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        auto* reward = dynamic_cast<ShopBonusMessageBox*>(box);
        boxes.push_back(reward != nullptr ? reward->messageText : text);
        return ApplicationServices::fillMessageBox(box, delegate, tag, text, firstCaption, secondCaption);
    }
    Localization* getLocalization() const override
    {
        return localization != nullptr ? localization : ApplicationServices::getLocalization();
    }
    std::string localize(const std::string& key) const override
    {
        return localization != nullptr ? localization->getString(key) : ApplicationServices::localize(key);
    }
    void showWaitScreen() override { ++waitShown; }
    void hideWaitScreen() override { ++waitHidden; }
    bool waitUp() const { return waitShown > waitHidden; }

    std::vector<std::string> boxes;
    Localization* localization = nullptr;
    int waitShown = 0;
    int waitHidden = 0;
};

// "NAME DATA" of the purchase events, the receipt as sent.
class PurchaseEvents : public EventListener {
public:
    PurchaseEvents()
    {
        for (const char* name : {"event_inapp_buy", "event_inapp_bought", "event_inapp_given", "event_inapp_error",
                                 "update_mana_widget"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        lines.push_back(event.name + (event.data.json() != nullptr ? " " + event.data.toString() : std::string()));
        return false;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

class InAppTest : public goodstest::GoodsTest {
protected:
    void SetUp() override
    {
        GoodsTest::SetUp();
        previous_ = ScreenServices::instance();
        ScreenServices::setInstance(&services);
        resetPriceLocalization();
        // "Error" and the sale text have texts; other keys show as keys.
        data.write("localization/EN/interface.xml",
                   "<Localization><String name=\"Error\">Error</String>"
                   "<String name=\"SHOP_BONUS_SALE_PERCENTS\">%s</String></Localization>");
        localization = std::make_unique<Localization>(data.file("localization"), "EN");
        localization->setLanguage("EN", nullptr);
        services.localization = localization.get();
        // Purchases grant their packs through the bonus checker.
        bonusChecker = std::make_unique<BonusChecker>();
    }
    void TearDown() override
    {
        bonusChecker.reset();
        resetPriceLocalization();
        ScreenServices::setInstance(previous_);
        GoodsTest::TearDown();
    }
    // "EN" points 0.99, 1.99, 2.99 and the "RU" points 29, 75, 229, 379.
    void writePriceFolders()
    {
        data.write("price_localization/EN/prices.xml",
                   "<Prices><Price>0.99</Price><Price>1.99</Price><Price>2.99</Price></Prices>");
        data.write("price_localization/RU/prices.xml",
                   "<Prices><Price>29</Price><Price>75</Price><Price>229</Price><Price>379</Price></Prices>");
    }

    RecordingServices services;
    PurchaseEvents purchaseEvents;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<BonusChecker> bonusChecker;

private:
    ScreenServices* previous_ = nullptr;
};

// The catalogue of the purchase tests.
inline const char* const kTestCatalogue =
    "<TestStore>"
    "<Product key=\"mana200\" title=\"200 mana\" consumable=\"1\"><Price>$1.99</Price>"
    "<Price region=\"RU\">75 руб.</Price></Product>"
    "<Product key=\"mana1000\" title=\"1000 mana\"><Price>$4.99</Price></Product>"
    "<Product key=\"mana_unlimited\" title=\"Unlimited\" consumable=\"0\"><Price>$29.99</Price></Product>"
    "<Product key=\"noads\" title=\"No ads\"><Price>$2.99</Price></Product>"
    "<Product key=\"inappStarterKit\" title=\"Kit\"><Price>$1.99</Price></Product>"
    "</TestStore>";

// The program's device, ending the process (as a kill would) right after its
// `stopAfter`th file write landed; 0 never stops it.
class StoppingDevice : public iOSDevice {
public:
    StoppingDevice(const std::string& documents, int stopAfter) : iOSDevice(documents), stopAfter_(stopAfter) {}
    bool writeFile(const std::string& path, const std::string& data) override
    {
        const bool written = iOSDevice::writeFile(path, data);
        if (stopAfter_ > 0 && ++writes_ == stopAfter_)
            ::_exit(0);
        return written;
    }

private:
    int stopAfter_ = 0;
    int writes_ = 0;
};

class StoreTest : public InAppTest {
protected:
    void SetUp() override
    {
        InAppTest::SetUp();
        ::unsetenv("ZEMBLE_ORIN_STORE");
        ::unsetenv("ZEMBLE_ORIN_STORE_URL");
        MainThreadQueue::instance().bindToCurrentThread();
        HostClock::setFixedStep(20.0);
        HostClock::setVirtualTime(static_cast<uint64_t>(kNow) * 1000000ULL);
        savedRoot_ = ofGetDataPathRoot();
        ofSetDataPathRoot(data.path() + "/");
        data.write("store/test_store.xml", catalogue);
        BundleInfo::setMain(std::make_shared<const BundleInfo>(BundleInfo::fromText(
            "<plist version=\"1.0\"><dict><key>VTGameShortID</key><string>zo</string>"
            "<key>VTGameType</key><string>free</string><key>VTPlatform</key><string>UNIVERSAL</string>"
            "</dict></plist>")));
        loadGoods("<Commodity name=\"mana\"/><Commodity name=\"hint1\"/><Commodity name=\"hint2\"/>"
                  "<Commodity name=\"noads_com\"/>"
                  "<BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack>"
                  "<BonusPack name=\"mana1000\"><Commodity name=\"mana\" amount=\"1000\"/></BonusPack>"
                  "<BonusPack name=\"mana_unlimited\"/>"
                  "<BonusPack name=\"noads\"><Commodity name=\"noads_com\" amount=\"1\"/></BonusPack>");
        startDevice();
        startManager();
    }
    void TearDown() override
    {
        HostOverlay::instance().clearItems();
        app.setInAppManager(nullptr);
        Device::setInstance(nullptr);
        HostFiles::clearFailingWrites();
        BundleInfo::setMain(nullptr);
        ofSetDataPathRoot(savedRoot_);
        HostClock::useRealTime();
        InAppTest::TearDown();
    }
    void startDevice()
    {
        Device::setInstance(new StoppingDevice(documents.path(), stopAfterWrites));
    }
    // The devices started from now on end the process after this many writes.
    int stopAfterWrites = 0;
    // A new manager on "purchases.xml", started as the set-up step starts it,
    // then steps until the store has answered the products request.
    void startManager()
    {
        auto manager = std::make_unique<InAppManager>();
        manager->setPurchasesPath(documents.file("purchases.xml"));
        InAppManager* started = manager.get();
        app.setInAppManager(std::move(manager));
        started->init();
        stepUntil([this] { return this->manager().getProductsRequestState() != 2; });
    }
    // The device going away and coming back (a restart of the program).
    void restart()
    {
        HostOverlay::instance().clearItems();
        app.setInAppManager(nullptr);
        Device::setInstance(nullptr);
        startDevice();
        startManager();
    }
    InAppManager& manager() { return *app.getInAppManager(); }
    // The catalogue the store reads (set before SetUp runs).
    std::string catalogue = kTestCatalogue;
    // One frame: the main-thread queue, the host services, the overlay, the manager.
    void step()
    {
        HostClock::advance();
        app.setCurrentTime(HostClock::wallSeconds());
        pumpMainThreadFor(std::chrono::milliseconds(0));
        HostServices::update();
        HostOverlay::instance().updateItems(HostClock::monotonicMicros());
        app.getScheduler().update(JTime::fromMilliseconds(20));
        if (InAppManager* purchases = app.getInAppManager())
            purchases->update(JTime::fromMilliseconds(20));
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            step();
    }
    void stepSeconds(double seconds) { steps(static_cast<int>(seconds * 50.0)); }
    bool stepUntil(const std::function<bool()>& done, int limit = 500)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            step();
        }
        return done();
    }
    void outcomes(const std::string& text)
    {
        documents.write("host/test_store.txt", text);
        stepSeconds(1.1);
    }
    // The dump line of the payment window, empty without one.
    std::string window()
    {
        std::vector<std::string> lines = HostOverlay::instance().dumpLines();
        return lines.empty() ? std::string() : lines.back();
    }
    // Taps the window's button ("buy" or "cancel").
    void tapWindow(const std::string& button)
    {
        std::string line = window();
        size_t at = line.find(button + "=");
        ASSERT_NE(at, std::string::npos) << line;
        float x = 0, y = 0, w = 0, h = 0;
        std::sscanf(line.c_str() + at + button.size() + 1, "%f,%f,%f,%f", &x, &y, &w, &h);
        HostOverlay::instance().touch(HostOverlayItem::Touch::Down, x + w / 2, y + h / 2);
        HostOverlay::instance().touch(HostOverlayItem::Touch::Up, x + w / 2, y + h / 2);
        step();
    }
    std::string purchasesFile() { return TempDir::read(documents.file("purchases.xml")); }
    PurchaseStatus statusOf(const std::string& name)
    {
        for (const auto& [key, record] : manager().getPurchases())
            if (record.name == name)
                return record.status;
        return PurchaseStatus::None;
    }
    int countOf(const std::string& name)
    {
        int count = 0;
        for (const auto& entry : manager().getPurchases())
            count += entry.second.name == name;
        return count;
    }

private:
    std::string savedRoot_;
};

} // namespace inapptest
