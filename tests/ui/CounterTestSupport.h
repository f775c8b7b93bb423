#pragma once

#include "UiTestSupport.h"
#include "support/BuildPaths.h"

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Factory.h"
#include "graphics/FontManager.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "support/FixedAdvanceFont.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A package whose progress counts the test sets.
class FixedProgressGame : public Game {
public:
    Progress getProgress(bool includeStart, bool includeAll) override
    {
        return forced ? counts : Game::getProgress(includeStart, includeAll);
    }
    static inline bool forced = false;
    static inline Progress counts{0, 0};
};

// The UI environment with the test fonts ("font" and "test" at line height 20,
// "medium" at 40) and, on request, the game flow of the flow fixture whose
// quest packages report the progress the test sets.
class CounterEnvironment {
public:
    CounterEnvironment()
    {
        auto fonts = std::make_unique<FontManager>();
        for (const char* name : {"font", "test", "medium"}) {
            auto font = std::make_unique<FixedAdvanceFont>();
            if (std::string(name) == "medium")
                font->setLineHeight(40.0f);
            fonts->addFont(name, std::move(font));
        }
        env.application().setFontManager(std::move(fonts));
    }
    ~CounterEnvironment()
    {
        if (questCreatorTaken_)
            im::Factory::creatorSlot("quest") = questCreator_;
        FixedProgressGame::forced = false;
    }

    GameFlow& loadFlow()
    {
        questCreator_ = im::Factory::creatorSlot("quest");
        questCreatorTaken_ = true;
        im::Factory::creatorSlot("quest") = &im::Factory::createInstance<FixedProgressGame>;
        env.application().createConfig();
        std::filesystem::create_directory_symlink((BuildPaths::fixturesDir() + "/model/flow/data"), env.dir().file("data"));
        GameFlow& flow = *env.application().getGameFlow();
        flow.load();
        return flow;
    }

    // Loads a layout text into `root` (a fresh widget).
    void load(Widget& root, const std::string& xml)
    {
        env.writeLayout("counter.xml", xml);
        XmlDocumentCache::purge();
        root.loadXmlFile("counter.xml");
    }

    UiEnvironment env;

private:
    im::Factory::Creator questCreator_ = nullptr;
    bool questCreatorTaken_ = false;
};

// Records the events of the given names: name and the list data joined by ",".
class EventLog : public EventListener {
public:
    explicit EventLog(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            subscribe(name);
    }
    ~EventLog() override { unsubscribeAll(); }
    bool onEvent(const Event& event) override
    {
        std::string line = event.name;
        if (const auto* list = event.data.list()) {
            for (const std::string& word : *list)
                line += " " + word;
        }
        lines.push_back(line);
        return false;
    }
    std::vector<std::string> lines;
};
