#pragma once

#include "application/Application.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/HeldFiles.h"
#include "core/EventListener.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "platform/host/HostFiles.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

// The fixture bundle of the package-state tests.
inline std::string stateBundle()
{
    return BuildPaths::fixturesDir() + "/model/state";
}

// The fixture bundle of the game flow tests: a chain m1 → m2 → m3 (m2 resets
// m3 with it), quests q1 and q2 (q2 adult), a puzzle p1 and a ring of reset
// links ring1 ↔ ring2, all over one element and reaction file.
inline std::string flowBundle()
{
    return BuildPaths::fixturesDir() + "/model/flow";
}

inline std::string stateSaves()
{
    return BuildPaths::fixturesDir() + "/model/saves";
}

// One event as a listener saw it, reduced to what the tests compare.
struct SeenEvent {
    std::string name;
    // The element's name, the group's name, or the reaction's results.
    std::string subject;
    // The use count of a reaction, the count of an element.
    int64_t count = 0;
    bool fromGame = false;

    bool operator==(const SeenEvent& other) const
    {
        return name == other.name && subject == other.subject && count == other.count;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SeenEvent& event)
{
    return out << event.name << "(" << event.subject << ", " << event.count << ")";
}

// Records the package events in the order they arrive.
class EventRecorder : public EventListener {
public:
    EventRecorder()
    {
        for (const char* name : {"event_element_opened", "e_group_opened", "event_element_reaction",
                                 "event_check_achievement", "event_game_complete", "e_game_unlocked",
                                 "event_game_reset"})
            subscribe(name);
    }

    bool onEvent(const Event& event) override
    {
        SeenEvent seen;
        seen.name = event.name;
        seen.fromGame = event.sender.object<Game>() != nullptr;
        if (const auto* element = event.data.object<Game::ElementInfo>()) {
            seen.subject = element->getName();
            seen.count = element->getCount();
        } else if (const auto* group = event.data.object<Game::GroupInfo>()) {
            seen.subject = group->name;
        } else if (const auto* reaction = event.data.object<Game::ReactionInfo>()) {
            seen.subject = reaction->getResults().toString();
            seen.count = reaction->getUseCount();
        } else if (const auto* game = event.data.object<Game>()) {
            seen.subject = game->getEpisode()->getName();
        }
        events.push_back(seen);
        return false;
    }

    std::vector<SeenEvent> take()
    {
        std::vector<SeenEvent> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<SeenEvent> events;
};

// Counts the events of one name.
class EventCounter : public EventListener {
public:
    explicit EventCounter(const std::string& name) { subscribe(name); }
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

// A NullDevice that counts its file writes.
class CountingDevice : public NullDevice {
public:
    bool writeFile(const std::string& path, const std::string& data) override
    {
        ++writes;
        return NullDevice::writeFile(path, data);
    }
    // Reads through the platform's file layer (HostFiles::read, over the
    // documents folder the test sets), so that a file is held and let go by
    // the game's own rule; reads of the paths in `starved` fail as for a
    // process out of descriptors.
    bool readFile(const std::string& path, std::string& out) override
    {
        if (starved.count(path) != 0)
            HostFiles::failReadsOf(path, EMFILE);
        const bool read = HostFiles::readAll(path, out);
        HostFiles::clearFailingReads();
        return read;
    }

    int writes = 0;
    std::set<std::string> starved;
};

// An application over the fixture bundle with an empty documents folder, a
// fixed clock and a device of a chosen game type.
class StateTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override
    {
        device_ = new CountingDevice;
        device_->version = "1.2.3";
        device_->gameType = Device::GAME_TYPE_PAID;
        Device::setInstance(device_);
        application_.setDataRoot(dataRoot());
        application_.setDocumentsRoot(documents_.path());
        HostFiles::setDocumentsFolder(documents_.path());
        application_.createConfig();
        Application::setInstance(&application_);
        GameClock::fix(kNow);
    }

    void TearDown() override
    {
        HostFiles::setDocumentsFolder(std::string());
        HeldFiles::clear();
        GameClock::release();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    virtual std::string dataRoot() const { return stateBundle(); }

    GameFlow& flow() { return *application_.getGameFlow(); }
    Config& config() { return *application_.getConfig(); }
    // Loads every package of the bundle.
    Game& loadGame(const std::string& name)
    {
        flow().load();
        Game* game = flow().getGame(name);
        EXPECT_NE(game, nullptr) << name;
        return *game;
    }
    std::string savePath(const std::string& file) const { return documents_.file(file); }
    std::string readSave(const std::string& file) const { return TempDir::read(documents_.file(file)); }
    void writeSave(const std::string& file, const std::string& text) const { documents_.write(file, text); }

    CountingDevice* device_ = nullptr;
    TempDir documents_;
    Application application_;
};

// StateTest over the game flow fixture, with a notification log.
class FlowTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        application_.createNotifications();
    }
    std::string dataRoot() const override { return flowBundle(); }

    Game& game(const std::string& name)
    {
        Game* found = flow().getGame(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The names of a list of the registry, in order.
    template <class List>
    static std::vector<std::string> namesOf(const List& list)
    {
        std::vector<std::string> names;
        for (const auto& entry : list)
            names.push_back(entry.first);
        return names;
    }
    // The "name" attributes of the "Element" children of an element.
    static std::vector<std::string> elementNames(const TiXmlElement* parent)
    {
        std::vector<std::string> names;
        for (const TiXmlElement* e = parent != nullptr ? parent->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            names.push_back(e->Attribute("name") != nullptr ? e->Attribute("name") : "");
        return names;
    }
};

// The pair in either order.
inline ReactionSource pair(const std::string& a, const std::string& b)
{
    return ReactionSource(a, b);
}

// A parsed save file with the lookups the tests need.
class SaveView {
public:
    struct Reaction {
        std::string sources;
        std::string results;
        std::string count; // "count" attribute, "-" when missing
        std::string time;  // "Time" text
    };

    explicit SaveView(const std::string& text) { document_.Parse(text.c_str()); }

    const TiXmlElement* root() const { return document_.RootElement(); }
    // The "Element" of an opened element, or null.
    const TiXmlElement* element(const std::string& name) const
    {
        const TiXmlElement* list = root() != nullptr ? root()->FirstChildElement("ElementList") : nullptr;
        for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            if (e->Attribute("name") != nullptr && name == e->Attribute("name"))
                return e;
        return nullptr;
    }
    std::string attr(const std::string& elementName, const char* attribute) const
    {
        const TiXmlElement* e = element(elementName);
        const char* value = e != nullptr ? e->Attribute(attribute) : nullptr;
        return value != nullptr ? value : "-";
    }
    std::vector<std::string> elementNames() const
    {
        std::vector<std::string> names;
        const TiXmlElement* list = root() != nullptr ? root()->FirstChildElement("ElementList") : nullptr;
        for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            names.push_back(e->Attribute("name") != nullptr ? e->Attribute("name") : "");
        return names;
    }
    std::vector<Reaction> reactions(const char* listName) const
    {
        std::vector<Reaction> out;
        const TiXmlElement* list = root() != nullptr ? root()->FirstChildElement(listName) : nullptr;
        for (const TiXmlElement* r = list != nullptr ? list->FirstChildElement("Reaction") : nullptr; r != nullptr;
             r = r->NextSiblingElement("Reaction")) {
            Reaction reaction;
            reaction.sources = names(r->FirstChildElement("Source"));
            reaction.results = names(r->FirstChildElement("Result"));
            reaction.count = r->Attribute("count") != nullptr ? r->Attribute("count") : "-";
            const TiXmlElement* time = r->FirstChildElement("Time");
            reaction.time = time != nullptr && time->GetText() != nullptr ? time->GetText() : "";
            out.push_back(reaction);
        }
        return out;
    }

private:
    static std::string names(const TiXmlElement* list)
    {
        std::string text;
        for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element")) {
            if (!text.empty())
                text += ",";
            text += e->Attribute("name") != nullptr ? e->Attribute("name") : "";
        }
        return text;
    }

    TiXmlDocument document_;
};
