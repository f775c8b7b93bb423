/*
 * Turns short package descriptions into the XML and CSV files of a game bundle, runs the
 * application on them, and renders a game's state as short strings that tests can compare. A test
 * passes Package values to write(), then calls start(), then puzzle(). That order matters, because
 * start() loads what is on disk and puzzle() asks the application that start() made. Bundle and
 * documents sit in two temporary folders owned by the fixture, so a save written under one
 * application is still there for the next.
 */
#pragma once

// A small puzzle world: an application over a temporary bundle holding the
// puzzle packages the test writes, a fixed clock and an empty documents folder.
//
// "puz_fix": A 2, B 2 at the start; A, B in g1, C in g2, T in g3, D in g4;
// A+B=C, C+C=T, A+C=D; the search list "A,B,C" and "C,C,T"; target T,
// minimum 3.
#include "application/Application.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "modes/PuzzleGame.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace puzzletest {

// Rows stay in a compact text form that writePackages() takes apart. The vectors keep their order
// in the written files, while params comes out in name order.
struct Package {
    std::string name;
    // name → group
    std::vector<std::pair<std::string, std::string>> elements;
    // "a,b=c,d"
    std::vector<std::string> reactions;
    // name → start count
    std::vector<std::pair<std::string, int>> start;
    // Parameter name → value; a "filtered" file is written beside the episode.
    std::map<std::string, std::string> params;
    // Written under the name of "filteredReactions".
    std::vector<std::string> filteredRows;
};

inline Package fixturePackage()
{
    // The start units are just enough for T in three steps: A2 B2, then A1 B1 C1, then C2, then
    // T1. Taking A+C after the first step leaves B1 D1, where no reaction applies, so this package
    // also has a dead end.
    Package p;
    p.name = "puz_fix";
    p.elements = {{"A", "g1"}, {"B", "g1"}, {"C", "g2"}, {"T", "g3"}, {"D", "g4"}};
    p.reactions = {"A,B=C", "C,C=T", "A,C=D"};
    p.start = {{"A", 2}, {"B", 2}};
    p.params = {{"targetElement", "T"}, {"filteredReactions", "filtered.csv"}, {"minimumReactions", "3"}};
    p.filteredRows = {"A,B,C", "C,C,T"};
    return p;
}

// A + B = A + C.
inline Package samePackage()
{
    // A comes back as a result, so a single A serves both steps: A1 B2 becomes A1 B1 C1, then A1
    // C2, then A1 T1. Again three reactions.
    Package p;
    p.name = "puz_same";
    p.elements = {{"A", "g1"}, {"B", "g1"}, {"C", "g2"}, {"T", "g3"}};
    p.reactions = {"A,B=A,C", "C,C=T"};
    p.start = {{"A", 1}, {"B", 2}};
    p.params = {{"targetElement", "T"}, {"filteredReactions", "same.csv"}, {"minimumReactions", "3"}};
    // A search row lists the sources and then the results, with a comma where the reaction row has
    // "=".
    p.filteredRows = {"A,B,A,C", "C,C,T"};
    return p;
}

// Empty parts are kept, so an empty text gives one empty part and "a," gives two. The result
// therefore has at least one entry.
inline std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

// Writes the packages under "data/" of `data`: the game file, each package's
// elements, reactions, episode and search list.
inline void writePackages(const TempDir& data, const std::vector<Package>& packages)
{
    // Names and values go into the XML as they stand, without escaping, so they must not contain
    // characters such as "<" or "&".
    std::string game = "<Game>";
    for (const Package& p : packages) {
        game += "<Package name=\"" + p.name + "\" file=\"episodes/" + p.name + ".xml\" unlocked=\"1\"/>";
        std::string elements = "<Elements>";
        for (const auto& [name, group] : p.elements)
            elements += "<Element group=\"" + group + "\">" + name + "</Element>";
        data.write("data/elements/" + p.name + ".xml", elements + "</Elements>");
        std::string reactions = "<Reactions>";
        for (const std::string& row : p.reactions) {
            // Each row needs one "=" and two sources, because both are read by index. An element
            // reacting with itself is written twice, as in "C,C=T".
            std::vector<std::string> sides = split(row, '=');
            std::vector<std::string> sources = split(sides[0], ',');
            std::vector<std::string> results = split(sides[1], ',');
            reactions += "<Reaction e0=\"" + sources[0] + "\" e1=\"" + sources[1] + "\"";
            // Results are numbered from zero: "A,B=A,C" gives e0="A" e1="B" r0="A" r1="C".
            for (size_t i = 0; i < results.size(); ++i)
                reactions += " r" + std::to_string(i) + "=\"" + results[i] + "\"";
            reactions += "/>";
        }
        data.write("data/reactions/" + p.name + ".xml", reactions + "</Reactions>");
        // The element and reaction paths are relative to data/episodes, where the episode itself
        // is written.
        std::string episode = "<Episode><GameType>puzzle</GameType><Elements>../elements/" + p.name +
                              ".xml</Elements><Reactions>../reactions/" + p.name + ".xml</Reactions><Save>" +
                              p.name + "_save.xml</Save><Start>";
        for (const auto& [name, count] : p.start)
            episode += "<Element count=\"" + std::to_string(count) + "\">" + name + "</Element>";
        episode += "</Start><Parameters>";
        for (const auto& [key, value] : p.params)
            episode += "<Param name=\"" + key + "\">" + value + "</Param>";
        episode += "</Parameters></Episode>";
        data.write("data/episodes/" + p.name + ".xml", episode);
        std::string rows;
        for (const std::string& row : p.filteredRows)
            rows += row + "\n";
        // The list is written only when there are rows and the parameter names a file for them; a
        // package with one but not the other gets no list file.
        auto file = p.params.find("filteredReactions");
        if (!p.filteredRows.empty() && file != p.params.end())
            data.write("data/episodes/" + file->second, rows);
    }
    data.write("data/zemble_orin.xml", game + "</Game>");
}

class PuzzleWorld : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override
    {
        device_ = new NullDevice;
        device_->gameType = Device::GAME_TYPE_PAID;
        Device::setInstance(device_);
        GameClock::fix(kNow);
    }

    void TearDown() override
    {
        // Unset only if a test called start(), the one place that installs an application.
        if (started_)
            Application::setInstance(nullptr);
        // The application goes while the clock and the device it was created under are still in
        // place.
        application_.reset();
        GameClock::release();
        Device::setInstance(nullptr);
    }

    void write(const std::vector<Package>& packages) { writePackages(data_, packages); }

    // A new application and flow over the same bundle and documents: a restart.
    GameFlow& start()
    {
        // The global pointer is cleared first, because the assignment below destroys the old
        // application.
        if (started_)
            Application::setInstance(nullptr);
        application_ = std::make_unique<Application>();
        application_->setDataRoot(data_.path());
        application_->setDocumentsRoot(documents_.path());
        application_->createConfig();
        Application::setInstance(application_.get());
        started_ = true;
        // Loading comes last: the roots, the config and the global instance have to be set by
        // then.
        application_->getGameFlow()->load();
        return *application_->getGameFlow();
    }

    // Also makes the named game the current one. Call start() first, and name a package whose game
    // type is puzzle.
    PuzzleGame& puzzle(const std::string& name)
    {
        GameFlow& flow = *application_->getGameFlow();
        flow.setCurrentGame(name);
        auto* game = dynamic_cast<PuzzleGame*>(flow.getGame(name));
        EXPECT_NE(game, nullptr) << name;
        return *game;
    }

    // The file name has to match the Save element that writePackages() puts into the episode.
    std::string readSave(const std::string& package) const { return TempDir::read(documents_.file(package + "_save.xml")); }
    void writeSave(const std::string& package, const std::string& text) const
    {
        documents_.write(package + "_save.xml", text);
    }
    std::string popMessage(const std::string& name) { return application_->getMessageQueue().popMessage(name); }

    NullDevice* device_ = nullptr;
    TempDir data_;
    TempDir documents_;
    std::unique_ptr<Application> application_;
    // Whether start() has installed an application. It stays true after TearDown(), so a later
    // start() merely clears the instance once more.
    bool started_ = false;
};

// Units of every held element as "A2 B1", in name order.
inline std::string units(Game& game)
{
    std::string out;
    for (const auto& [name, element] : game.getOpenedElements()) {
        if (!out.empty())
            out += " ";
        out += name + std::to_string(element->getCount());
    }
    return out;
}

inline std::string groups(Game& game)
{
    std::string out;
    for (const auto& [name, group] : game.getOpenedGroups()) {
        if (!out.empty())
            out += " ";
        out += name;
    }
    return out;
}

inline std::string progress(Game& game)
{
    Game::Progress p = game.getProgress(false, false);
    return std::to_string(p.first) + "/" + std::to_string(p.second);
}

inline std::string hint(Game& game)
{
    return game.getHintReaction().getSources().toString();
}

// One entry per made reaction: the text of its sources, an "x" and its use count, separated by
// spaces; empty when nothing was made.
inline std::string made(Game& game)
{
    std::string out;
    for (const auto& reaction : game.getMadeReactions()) {
        if (!out.empty())
            out += " ";
        out += reaction.getSources().toString() + "x" + std::to_string(reaction.getUseCount());
    }
    return out;
}

inline std::string lastReactions(Game& game)
{
    std::string out;
    for (const auto& reaction : game.getLastReactions()) {
        if (!out.empty())
            out += " ";
        out += reaction.getSources().toString();
    }
    return out;
}

// Counts the events of the names given.
class EventLog : public EventListener {
public:
    explicit EventLog(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        seen.push_back(event.name);
        return false;
    }
    // Swapping empties the log, so each call returns just the events since the previous one, in
    // order of arrival and with repeats.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }
    std::vector<std::string> seen;
};

} // namespace puzzletest
