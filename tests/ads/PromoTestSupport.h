#pragma once

// The promotion tests' world: a documents folder, a configuration, a device
// that records opened links, the statistics events queued, seeded draws and
// list texts built from a few fields.
#include "ads/PromoManager.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"
#include "support/TempDir.h"
#include "math/ofMath.h"
#include "social/StatisticsManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace promotest {

class LinkDevice : public NullDevice {
public:
    std::string getRegion() override { return "North Reach"; }
    std::string getDeviceResolution() override { return "640x1136"; }
    void openLink(const std::string& address) override { links.push_back(address); }
    bool fileExists(const std::string& path) override
    {
        ++existsAsked;
        return NullDevice::fileExists(path);
    }
    bool isReachableViaWiFi() override { return true; }
    std::vector<std::string> links;
    int existsAsked = 0;
};

class Services : public NullScreenServices {
public:
    Config* getConfig() const override { return config; }
    std::string getDocumentsPath(const std::string& relative) const override { return root + "/" + relative; }
    StatisticsManager* getStatistics() const override { return statistics; }
    Config* config = nullptr;
    std::string root;
    StatisticsManager* statistics = nullptr;
};

// "NAME AMOUNT" of every event handed to the statistics queue, amounts as
// given (the queue's request encodes them).
class StatQueue : public StatisticsManager {
public:
    StatQueue() : StatisticsManager(std::string(), nullptr) {}
    void sendEvent(const std::string& name, const std::string& amount) override
    {
        lines.push_back(name + " " + amount);
    }
    std::vector<std::string> lines;
};

// "NAME PARAMETERS" of every statistics event sent on the event bus.
class StatLog : public EventListener {
public:
    StatLog() { subscribe(kEventCommonSendStatCstring); }
    bool onEvent(const Event& event) override
    {
        const char* name = event.sender.text();
        const char* data = event.data.text();
        lines.push_back(std::string(name ? name : "") + " " + (data ? data : ""));
        return false;
    }
    std::vector<std::string> lines;
};

// One "content" item.
inline std::string fileItem(const std::string& name, const std::string& filename, int version = 1,
                            const std::string& path = "https://files.example/")
{
    return R"({"type":"file","name":")" + name + R"(","version":)" + std::to_string(version) + R"(,"path":")" +
           path + R"(","filename":")" + filename + R"("})";
}
inline std::string linkItem(const std::string& url)
{
    return R"({"type":"url","name":"promo_link","url":")" + url +
           R"(","platform":"ios","store":"apple","game_type":"full","game_id":"g7"})";
}
inline std::string textItem(const std::string& name, const std::string& text)
{
    return R"({"type":"text","name":")" + name + R"(","text":")" + text + R"("})";
}
// One entry; `content` is a comma-separated list of items.
inline std::string entry(int id, const std::string& type, int vertical, int horizontal, const std::string& content)
{
    return R"({"id":)" + std::to_string(id) + R"(,"promo_type":")" + type + R"(","vertical_priority":)" +
           std::to_string(vertical) + R"(,"horizontal_priority":)" + std::to_string(horizontal) +
           R"(,"content":[)" + content + "]}";
}
inline std::string list(const std::vector<std::string>& entries)
{
    std::string text = R"({"promo":[)";
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "," : "") + entries[i];
    return text + "]}";
}

// A fresh manager over a fresh documents folder, no server unless a test sets
// one, draws seeded with 1.
class PromoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
        device = new LinkDevice();
        Device::setInstance(device);
        services.config = &config;
        services.root = docs.path();
        services.statistics = &stats;
        ScreenServices::setInstance(&services);
        ScreenScaler::instance().setPixelScale(1.0f);
        ofSeedRandom(1);
        PromoManager::instance().resetForTesting();
    }
    void TearDown() override
    {
        // The operators keep their items until the next list; leave none.
        PromoManager::instance().applyJson(R"({"promo":[]})", false);
        PromoManager::instance().resetForTesting();
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
        ::unsetenv("ZEMBLE_ORIN_SERVER_URL");
    }

    // Makes an entry's file present in the documents folder, as its download
    // does: the file in place, then the manager told.
    void arrive(int id, const std::string& filename, int version = 1)
    {
        const std::string path = PromoManager::makeLocalPath(id, version, filename);
        docs.write(path, "picture");
        PromoManager::instance().downloadFinished("https://files.example/" + filename, docs.file(path));
    }

    TempDir docs;
    Config config;
    Services services;
    LinkDevice* device = nullptr;
    StatQueue stats;
    StatLog busStats;
};

} // namespace promotest
