/*
 * Gives bonus tests a complete application that runs on temporary files and a controlled clock.
 * BonusEnvironment installs its own device and application as the global instances, writes default
 * screens and goods, and removes the instances again at the end, so only one environment can be in
 * use at a time. A test changes files, presets or device fields first, then calls loadGoods for
 * the registry alone or start for the full set-up. After that it moves time on with frames and
 * looks at what BonusDevice and EventLog recorded.
 */
#pragma once

// An application over a temporary data folder (goods, layouts, texts written
// by the test) and documents folder, with a device that records what the
// bonuses ask of it, a fixed wall clock, and a log of the events the bonuses
// send. `start` runs set-up and shows the first screen "MainMenu", so queued
// boxes come up with the frames.
#include "application/Application.h"
#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Trace.h"
#include "graphics/ScreenScaler.h"
#include "platform/host/HostClock.h"
#include "resources/ImageManager.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "support/NullDevice.h"
#include "support/SizedImage.h"
#include "support/TempDir.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/XmlDocumentCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bonustest {

// A device whose store name, Facebook support and links a test chooses; it
// records badge reminders and counts the plan file's writes.
class BonusDevice : public NullDevice {
public:
    std::string getStore() override { return store; }
    bool hasFacebookSupport() override { return facebook; }
    std::string getLink(const std::string& name) override { return "https://example.test/" + name; }
    void scheduleBadgeNotification(int badge, unsigned secondsFromNow) override
    {
        // Stored as badge, "@" and delay, so badge 1 in 3600 seconds reads "1@3600".
        badges.push_back(std::to_string(badge) + "@" + std::to_string(secondsFromNow));
    }
    // Clearing the list means badges holds only the reminders scheduled since the last cancel.
    void cancelLocalNotifications() override { badges.clear(); }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        // The name is searched anywhere in the path, so the folder does not matter. The count goes
        // up before the write itself, so it counts attempts whatever the base class returns.
        if (path.find("daily_bonus_plan.xml") != std::string::npos)
            ++planWrites;
        return NullDevice::writeFile(path, data);
    }

    bool hasVideoAvail() override { return video; }
    std::string getUDID() override { return udid; }
    bool canSendMail() override { return mail; }
    void sendMail(const std::string& recipient, const std::string& subject, const std::string& body) override
    {
        mails.push_back(recipient + "|" + subject + "|" + body);
    }
    void openLink(const std::string& link) override { links.push_back(link); }
    // Only schemes the test put into installedSchemes can be opened; by default there are none.
    bool canOpenScheme(const std::string& scheme) override { return installedSchemes.count(scheme) != 0; }
    GameSocialNetwork* getSocialNetwork() override { return network; }

    std::string store = "IOS";
    bool facebook = true;
    bool video = true;
    bool mail = true;
    // The space, slash and plus all change under URL encoding, so a link built with the raw value
    // differs from one built with the encoded value.
    std::string udid = "device 1/+";
    std::vector<std::string> mails;
    std::vector<std::string> links;
    std::set<std::string> installedSchemes;
    GameSocialNetwork* network = nullptr; // not owned
    std::vector<std::string> badges;
    int planWrites = 0;
};

// "NAME SENDER DATA" per event of the names given, "-" for none; an object is
// written "object", a text as it is.
class EventLog : public EventListener {
public:
    explicit EventLog(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        lines.push_back(event.name + " " + describe(event.sender) + " " + describe(event.data));
        return false;
    }
    // Text is tried first, so an empty but present text gives an empty string rather than "-".
    // Kinds other than text, integer and object also end up as "-".
    static std::string describe(const EventValue& value)
    {
        if (value.text() != nullptr)
            return value.text();
        if (value.kind() == EventValue::Kind::Integer)
            return std::to_string(value.integer());
        if (value.kind() == EventValue::Kind::Object)
            return "object";
        return "-";
    }
    // Swapping leaves lines empty, so the next call returns only the events that arrived in
    // between.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    // Searching backwards from position 0 can match only at the start of a line. A line starts
    // with the event name, so "commodity_cgf_changed" counts that event whatever its sender and
    // data, but also any event whose name merely begins that way.
    size_t count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// The goods of the bonus tests: mana, two hints, the frames and the
// repetition switch, each with an icon of its own.
inline const std::string kGoods =
    "<Commodity name=\"mana\" short_desc=\"SHOP_DESC_MANA\" icon=\"icons/mana.png\"/>"
    "<Commodity name=\"hint1\" short_desc=\"SHOP_DESC_HINT1\" icon=\"icons/hint1.png\"/>"
    "<Commodity name=\"hint2\" short_desc=\"SHOP_DESC_HINT2\" icon=\"icons/hint2.png\"/>"
    "<Commodity name=\"gray\" short_desc=\"SHOP_GRAY_DESC\" icon=\"icons/gray.png\"/>"
    "<Commodity name=\"dotted\" short_desc=\"SHOP_DESC_DOTTED\" icon=\"icons/dotted.png\"/>"
    "<Commodity name=\"disable_repetitions\" short_desc=\"SHOP_DESC_NO_REPEAT\" icon=\"icons/norep.png\"/>"
    "<Commodity name=\"light2\" short_desc=\"SHOP_DESC_LIGHT2\" icon=\"icons/light2.png\"/>";

// One pack per day 1 to 5 and a few named packs.
inline const std::string kPacks =
    "<BonusPack name=\"day1_pack\" day=\"1\" chance=\"1\"><Commodity name=\"mana\" amount=\"50\"/></BonusPack>"
    "<BonusPack name=\"day2_pack\" day=\"2\" chance=\"1\"><Commodity name=\"hint1\" amount=\"2\"/>"
    "<Commodity name=\"mana\" amount=\"10\"/></BonusPack>"
    "<BonusPack name=\"day3_pack\" day=\"3\" chance=\"1\"><Commodity name=\"mana\" amount=\"100\"/></BonusPack>"
    "<BonusPack name=\"day4_pack\" day=\"4\" chance=\"1\"><Commodity name=\"hint2\" amount=\"1\"/></BonusPack>"
    "<BonusPack name=\"day5_pack\" day=\"5\" chance=\"1\"><Commodity name=\"mana\" amount=\"150\"/></BonusPack>"
    "<BonusPack name=\"like_pack\"><Commodity name=\"mana\" amount=\"30\"/></BonusPack>"
    "<BonusPack name=\"facebook_login\"><Commodity name=\"mana\" amount=\"20\"/></BonusPack>"
    "<BonusPack name=\"googleplus_login\"><Commodity name=\"mana\" amount=\"7\"/></BonusPack>";

// These must stay the same paths as the icon attributes in kGoods: addIcons registers an image for
// each entry here, so a good added there needs its icon here too.
inline const std::vector<std::string> kIcons = {"icons/mana.png",   "icons/hint1.png",  "icons/hint2.png",
                                                "icons/gray.png",   "icons/dotted.png", "icons/norep.png",
                                                "icons/light2.png"};

// The fortune wheel's screen: eight slots with a child per prize kind, the
// stars, the jackpot prices, the spin buttons and the countdown.
inline std::string fortuneLayout()
{
    const char* kinds[] = {"mana", "gray", "dotted", "hint1", "hint2", "hint3", "disable_repetitions",
                           "_JACKPOT_", "_CHEST_", "_SPIN_"};
    std::string slots;
    // Slots are numbered from 0, slot_0 to slot_7, while the stars and prices below start at 1.
    // Each slot repeats the same child names, so a prize widget can be told apart only by
    // searching within its slot.
    for (int position = 0; position < 8; ++position) {
        slots += "<Widget name=\"slot_" + std::to_string(position) + "\">";
        for (const char* kind : kinds)
            slots += std::string("<Widget name=\"") + kind + "\"><Text name=\"txt\"/></Widget>";
        slots += "</Widget>";
    }
    std::string stars;
    for (int i = 1; i <= 3; ++i)
        stars += "<Widget name=\"star" + std::to_string(i) +
                 "\"><Widget name=\"star_full\"/><Widget name=\"star_empty\"/></Widget>";
    return "<Layout><Widget name=\"wheel_table\">" + slots +
           "</Widget><Widget name=\"wheel_arrow\"/><Widget name=\"stars\">" + stars +
           "</Widget><Widget name=\"price_1\"><Text name=\"txt\"/></Widget>"
           "<Widget name=\"price_2\"><Text name=\"txt\"/></Widget><Widget name=\"price_3\"><Text name=\"txt\"/></Widget>"
           "<Button name=\"spin\" width=\"40\" height=\"40\"><Text name=\"price\"/></Button>"
           "<Button name=\"spin_free\" width=\"40\" height=\"40\"/>"
           "<Button name=\"spin_disabled\" width=\"40\" height=\"40\"/>"
           "<Button name=\"other\" width=\"40\" height=\"40\"/>"
           "<Text name=\"countdown\" text=\"Free in %s\"/></Layout>";
}

class BonusEnvironment {
public:
    // 2023-11-14 22:13:20 UTC.
    static constexpr int64_t kNow = 1700000000;

    BonusEnvironment() : device_(new BonusDevice)
    {
        // frames passes the same 20 to the application's update; change both together, or the
        // clock and the frame time drift apart.
        HostClock::setFixedStep(20.0);
        setWallClock(kNow);
        Device::setInstance(device_);
        Application::setInstance(&app_);
        app_.setDataRoot(dir_.path());
        app_.setDocumentsRoot(dir_.file("documents"));
        std::filesystem::create_directories(dir_.file("documents"));
        // Only the folder of the returned path is wanted, so the file name "x" is a dummy. The
        // data root has to be set before this, because writeLayout relies on the folder lying
        // inside the temporary one.
        aspect_ = std::filesystem::path(app_.getAspectPath("x")).parent_path().string();
        std::filesystem::create_directories(aspect_);
        // The cache is shared by the whole process and could still hold documents from an earlier
        // test.
        XmlDocumentCache::purge();
        ScreenScaler::instance().reset();
        // Design and window size are equal, which gives a scale of 1 in both directions.
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                   "<Layout name=\"Groups\" xml=\"g.xml\"/>"
                                   "<Layout name=\"Between\" xml=\"b.xml\"/>"
                                   "<Layout name=\"RewardsPlatform\" xml=\"g.xml\"/></Layouts>");
        writeLayout("m.xml", "<Layout/>");
        writeLayout("g.xml", "<Layout/>");
        writeLayout("b.xml", "<Layout intermediate=\"1\"/>");
        // This only writes the file. Nothing is read until loadGoods or start, so a test can still
        // replace it with its own writeGoods call.
        writeGoods(kGoods + kPacks);
        app_.setCurrentTime(kNow);
        BonusChecker::resetInvitationsShown();
    }

    // The body runs while app_ is still alive, so the registry can be cleared through it and the
    // global pointers reset before the object goes. The real clock is restored for tests that do
    // not use this environment.
    ~BonusEnvironment()
    {
        XmlDocumentCache::purge();
        ScreenScaler::instance().reset();
        app_.getCommodityManager()->clear();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
        HostClock::useRealTime();
    }

    Application& app() { return app_; }
    BonusDevice& device() { return *device_; }
    const TempDir& dir() const { return dir_; }
    Config& config() { return *app_.getConfig(); }
    CommodityManager& registry() { return *app_.getCommodityManager(); }
    BonusChecker* checker() { return BonusChecker::instance(); }
    Commodity& good(const std::string& name)
    {
        Commodity* found = registry().get(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The registered pack, which the test expects to exist.
    BonusPack& pack(const std::string& name)
    {
        CommodityManager::PackPtr found = registry().getBonusPack(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    void writeLayout(const std::string& name, const std::string& content)
    {
        std::string path = aspect_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // TempDir::write is given a path relative to the temporary folder, so the folder and the
        // slash after it are cut off. With "/tmp/t" as the folder, "/tmp/t/data/m.xml" becomes
        // "data/m.xml".
        dir_.write(path.substr(dir_.path().size() + 1), content);
        // Without the purge, a layout that was already parsed could be served from the cache with
        // its old content.
        XmlDocumentCache::purge();
    }
    // The wheel's screen "Fortune" beside "MainMenu" and the bank "ShopMoney".
    void writeFortuneScreens()
    {
        writeLayout("fortune.xml", fortuneLayout());
        // This replaces the whole index, so "Groups", "Between" and "RewardsPlatform" are no
        // longer listed. Call it before start, which loads the layouts.
        writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/>"
                                   "<Layout name=\"ShopMoney\" xml=\"g.xml\"/>"
                                   "<Layout name=\"Fortune\" xml=\"fortune.xml\" class=\"Fortune\"/></Layouts>");
    }
    void writeGoods(const std::string& elements)
    {
        // The file is overwritten, not extended. To keep the usual goods and packs, pass kGoods +
        // kPacks followed by the additions.
        dir_.write("shop/commodities.xml", "<Commodities>" + elements + "</Commodities>");
    }
    void writeTexts(const std::string& strings)
    {
        // The EN folder matches the options_language that start sets; a preset with another
        // language would not use these texts.
        dir_.write("localization/EN/interface.xml", "<Localization>" + strings + "</Localization>");
    }
    // Configuration and goods only (no screens).
    void loadGoods()
    {
        app_.createConfig();
        registry().loadFolder(app_.getDataPath("shop"));
        addIcons();
    }
    // Set-up, the first screen and a few frames.
    void start()
    {
        app_.createConfig();
        app_.getConfig()->setString("options_language", "EN");
        // Presets come after the default language, so they can override it, and before setup, so
        // set-up already sees them.
        for (const auto& [key, value] : presets)
            app_.getConfig()->setString(key, value);
        // Images are registered in memory before set-up, so the goods' icons need no files on
        // disk.
        addIcons();
        app_.getImageManager()->addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        app_.loadLayouts();
        app_.setup();
        // The queued steps (string tables among them) run one a frame at least.
        frames(12);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            HostClock::advance();
            app_.update(JTime::fromMilliseconds(20));
            // The time is set back to wall_ after each update, so frames alone never move the
            // application's date. The 12 frames in start advance the frame clock by 240 ms, yet
            // the second stays the same; only setWallClock changes it.
            app_.setCurrentTime(wall_);
        }
    }
    // The wall clock and the frame time, in seconds.
    void setWallClock(int64_t seconds)
    {
        wall_ = seconds;
        // Seconds become microseconds: 1700000000 turns into 1700000000000000, which needs the
        // 64-bit type. The cast to unsigned means seconds must not be negative.
        HostClock::setVirtualTime(static_cast<uint64_t>(seconds) * 1000000ULL);
        app_.setCurrentTime(seconds);
    }
    void changeScreen(const std::string& name)
    {
        // The change is followed by three frames so that it can take effect before the test looks
        // at the screen.
        app_.changeLayout(name, "");
        frames(3);
    }
    Dialog* shownDialog() { return app_.getDialogManager()->currentDialog(); }
    void click(JMessageBox* box, const std::string& name)
    {
        // A missing box and a missing button both end in the same failure, which names the button.
        // ASSERT leaves only this function, so the calling test carries on.
        JButton* button = box != nullptr ? box->findChildAs<JButton>(name, true) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        // The box's handler is called directly, without a touch, so the button's position and size
        // play no part.
        box->buttonClicked(button);
    }
    unsigned references(const std::string& image) { return app_.getImageManager()->getReferenceCount(image); }
    std::string planText() { return TempDir::read(dir_.file("documents/daily_bonus_plan.xml")); }

    // Configuration values set before set-up.
    std::vector<std::pair<std::string, std::string>> presets;

private:
    void addIcons()
    {
        for (const std::string& icon : kIcons)
            app_.getImageManager()->addImage(icon, std::make_unique<SizedImage>(32, 32, icon));
    }

    // Declared before app_, so it is destroyed after it and the folder outlives the application
    // that uses it.
    TempDir dir_;
    BonusDevice* device_;
    Application app_;
    // Full path of the folder layouts are written to, inside dir_ and without a slash at the end.
    std::string aspect_;
    int64_t wall_ = kNow;
};

} // namespace bonustest
