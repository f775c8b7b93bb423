#pragma once

// The hint tests' surroundings over the screens environment: the fixture game,
// the goods "mana", "hint1" to "hint3" and a fixture "hint12" with amounts a test sets,
// a settable clock and game type, screen switches and message boxes recorded
// instead of made, a translation table, and a recording ad service that
// answers the presence question.
#include "ScreensTestSupport.h"

#include "ads/AdPresenceRequest.h"
#include "application/ApplicationServices.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/MessageQueue.h"
#include "model/GameFlow.h"
#include "screens/AdHintListener.h"
#include "shop/Commodity.h"
#include "shop/CommodityInConfig.h"
#include "shop/CommodityManager.h"
#include "shop/CommodityOverride.h"
#include "ui/JMessageBox.h"

#include "support/BuildPaths.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hinttest {

// Message boxes recorded: text, captions and tag; the boxes are the test's.
struct RecordedBoxes {
    struct Shown {
        DialogDelegate* delegate = nullptr;
        uint64_t tag = 0;
        std::string text, first, second;
        std::unique_ptr<JMessageBox> box;
    };
    JMessageBox* show(DialogDelegate* delegate, uint64_t tag, const std::string& text, const std::string& first,
                      const std::string& second)
    {
        shown.push_back({delegate, tag, text, first, second, std::make_unique<JMessageBox>("")});
        return shown.back().box.get();
    }
    std::deque<Shown> shown;
};

// The application's services, with screen switches recorded, texts from the
// test's table (the key itself otherwise) and message boxes recorded in
// `boxes` (none shown without).
struct RecordingServices : ApplicationServices {
    RecordingServices() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~RecordingServices() override { ScreenServices::setInstance(installed); }
    void changeLayout(const std::string& name, const std::string& param) override
    {
        switches.push_back(name + (param.empty() ? "" : " " + param));
    }
    std::string localize(const std::string& key) const override
    {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    }
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        return boxes != nullptr ? boxes->show(delegate, tag, text, firstCaption, secondCaption) : nullptr;
    }
    ScreenServices* installed;
    RecordedBoxes* boxes = nullptr;
    std::vector<std::string> switches;
    std::map<std::string, std::string> texts;
};

// The ad service: answers every presence question with `present`, and
// records the questions and the ads asked for.
struct RecordingAdService : EventListener {
    RecordingAdService()
    {
        subscribe(kEventAdPresenceRequest);
        subscribe("event_ad_hint_clicked");
    }
    bool onEvent(const Event& event) override
    {
        if (AdPresenceRequest* query = event.data.object<AdPresenceRequest>()) {
            asked.push_back(query->name);
            query->available = present;
            sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(query));
            return true;
        }
        if (const char* tag = event.data.text())
            clicks.push_back(tag);
        return false;
    }
    bool present = true;
    std::vector<std::string> asked;
    std::vector<std::string> clicks;
};

// Records the named events with their text data ("-" for none).
struct HintEventLog : EventListener {
    explicit HintEventLog(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        const char* text = event.data.text();
        lines.push_back(event.name + " " + (text != nullptr ? text : "-"));
        return false;
    }
    std::vector<std::string> lines;
};

inline constexpr int64_t kNow = 1700000000;

// A good of a name the registry does not know ("hint12"), amounts under
// "initgame_params_<name>".
class FixtureGood : public CommodityInConfig {
public:
    explicit FixtureGood(const std::string& name)
        : CommodityInConfig("initgame_params_" + name, "initgame_params_" + name + "_buy"), name_(name)
    {
        setCommodityOverride(name_, this);
    }
    ~FixtureGood() override { setCommodityOverride(name_, nullptr); }
    CommodityTradeMode getTradeTerms(float& priceFactor, uint64_t& unit) override
    {
        priceFactor = 1.0f;
        unit = 1;
        return CommodityTradeMode::Buy;
    }
    const char* getClassName() const override { return "FixtureGood"; }

private:
    std::string name_;
};

// The environment with the fixture game "first" current, the goods and a clock.
class HintWorld {
public:
    // With a game type, the fixture package "first" is of that type (in a
    // copy of the fixture data).
    explicit HintWorld(const std::string& gameType = std::string())
    {
        services.boxes = &boxes;
        if (gameType.empty())
            env.makeCurrentGame();
        else
            makeGameOfType(gameType);
        env.application().setCurrentTime(kNow);
        env.dir().write("goods/commodities.xml", "<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/>"
                                                 "<Commodity name=\"hint2\"/><Commodity name=\"hint3\"/>"
                                                 "</Commodities>");
        env.application().getCommodityManager()->loadFolder(env.dir().file("goods"));
        AdHintListener::instance().clear();
    }
    ~HintWorld() { AdHintListener::instance().clear(); }

    Config& config() { return *env.application().getConfig(); }
    GameFlow& flow() { return *env.application().getGameFlow(); }
    void setHints(int level, uint64_t amount) { config().setUInt("initgame_params_hint" + std::to_string(level), amount); }
    uint64_t hints(int level) { return config().getUInt("initgame_params_hint" + std::to_string(level)); }
    std::string popMessage(const std::string& list) { return env.application().getMessageQueue().popMessage(list); }

    void makeGameOfType(const std::string& gameType)
    {
        env.application().createConfig();
        const std::string data = env.dir().file("data");
        std::filesystem::copy(BuildPaths::fixturesDir() + "/model/state/data", data,
                              std::filesystem::copy_options::recursive);
        const std::string episode = data + "/episodes/first.xml";
        std::string text = TempDir::read(episode);
        text.replace(text.find("<Episode>"), 9, "<Episode>\n\t<GameType>" + gameType + "</GameType>");
        std::ofstream(episode) << text;
        env.application().getGameFlow()->load();
        env.application().getGameFlow()->setCurrentGame("first");
    }

    ScreensEnvironment env;
    RecordingServices services;
    RecordedBoxes boxes;
    FixtureGood hint12{"hint12"};
};

} // namespace hinttest
