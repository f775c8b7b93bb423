#pragma once

// An application with a configuration in a temporary documents folder, a fixed
// clock, a recording sound library and a data folder whose "shop" files a test
// writes; one listener records the goods' events.

#include "bonus/BonusPack.h"
#include "application/Application.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Trace.h"
#include "menus/NotificationMng.h"
#include "platform/AudioFakes.h"
#include "shop/Commodity.h"
#include "shop/CommodityManager.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace goodstest {

// A device whose store name a test chooses; it counts its file writes.
class GoodsDevice : public NullDevice {
public:
    std::string store = "IOS";
    std::string getStore() override { return store; }
    bool hasInAppSupport() override { return inApp; }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        writes.push_back(path);
        return NullDevice::writeFile(path, data);
    }
    std::vector<std::string> writes;
    bool inApp = false;
};

// "NAME DATA" per event, DATA being the text, the number or "-" for none; an
// object as data is written "object".
class GoodsEventLog : public EventListener {
public:
    GoodsEventLog()
    {
        for (const char* name : {"commodity_cgf_changed", "mana_subtracted", "blink_mana", "event_mana_depleted",
                                 "no_ads_bought", "event_hint_use", "event_element_opened"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        std::string data = "-";
        if (event.data.text() != nullptr)
            data = event.data.text();
        else if (event.data.kind() == EventValue::Kind::Integer)
            data = std::to_string(event.data.integer());
        else if (event.data.kind() == EventValue::Kind::Object)
            data = "object";
        lines.push_back(event.name + " " + data);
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

class GoodsTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override
    {
        SoundFactory::setInstance(new audiotest::FakeFactory);
        device = new GoodsDevice;
        Device::setInstance(device);
        app.setDataRoot(data.path());
        app.setDocumentsRoot(documents.path());
        app.createConfig();
        app.createNotifications();
        Application::setInstance(&app);
        app.setCurrentTime(kNow);
        for (const char* sound : {"hint", "hint_recharged"})
            data.write(std::string("sounds/") + sound + ".wav", "x");
        app.getSoundManager()->load(data.write("sounds/sounds.xml", "<Sounds>"
                                                                    "<Sound name=\"hint\" preload=\"1\">hint.wav</Sound>"
                                                                    "<Sound name=\"hint_recharged\" preload=\"1\">"
                                                                    "hint_recharged.wav</Sound></Sounds>"));
        ASSERT_TRUE(Trace::open(data.file("trace.txt")));
    }

    void TearDown() override
    {
        Trace::close();
        app.getSoundManager()->clear();
        app.getCommodityManager()->clear();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
        SoundFactory::setInstance(nullptr);
    }

    Config& config() { return *app.getConfig(); }
    CommodityManager& registry() { return *app.getCommodityManager(); }
    // The good, which the test expects to exist.
    Commodity& good(const std::string& name)
    {
        Commodity* found = registry().get(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // A "shop/commodities.xml" holding these "Commodity" and "BonusPack"
    // elements, loaded with the rest of the folder.
    void loadGoods(const std::string& elements)
    {
        data.write("shop/commodities.xml", "<Commodities>" + elements + "</Commodities>");
        registry().loadFolder(data.file("shop"));
    }
    // Every good the sample bundle knows.
    void loadAllGoods()
    {
        std::string elements;
        for (const char* name : {"mana", "hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions",
                                 "light1", "light2", "light3", "noads_com"})
            elements += std::string("<Commodity name=\"") + name + "\"/>";
        loadGoods(elements);
    }
    // The "sound" lines of the trace so far.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> found;
        std::ifstream in(data.file("trace.txt"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("sound ", 0) == 0)
                found.push_back(line);
        return found;
    }
    // The notification log's entries as "KEY ICON".
    std::vector<std::string> notifications()
    {
        std::vector<std::string> found;
        for (const auto& entry : app.getNotificationMng()->getNotifications())
            found.push_back(entry->getMessageKey() + " " + entry->getIcon());
        return found;
    }

    GoodsDevice* device = nullptr;
    TempDir data;
    TempDir documents;
    Application app;
    GoodsEventLog events;
};

} // namespace goodstest
