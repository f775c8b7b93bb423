// No control of the sample's layouts hands over a package or goods for
// nothing. Every layout file of both profiles is read; a command or an event
// that unlocks a package or grants goods may stand only where the player pays
// for it: the package's start and reset words on a face of the package's
// episode button that shows only while the player has it, a purchase only in
// the few places listed with the reason.
#include "support/BuildPaths.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// A command word that hands something over as it runs: its handler ("" the
// program's words, "*" any handler) and what it hands over.
struct GivingCommand {
    const char* handler;
    const char* word;
    const char* gives;
};

const GivingCommand kGivingCommands[] = {
    {"*", "unlock", "unlocks the package it names"},
    {"", "play_episode", "starts the package it names, which unlocks it"},
    {"", "reset_episode", "resets and starts the packages it names, which unlocks them"},
    {"", "buy_energy", "buys the product it names and hands over its goods"},
};

// Events the game grants goods on, besides those the layouts' reward counters
// and the presents count.
const char* const kGrantingEvents[] = {
    "event_ad_chest_result_ok", // the rewarded video's answer: the chest's prize
    "event_ad_hint_return",     // the rewarded video's answer: a hint
};

// The words that start a package: allowed on an episode button's face that
// shows only while the package is unlocked, for that package.
const char* const kStartWords[] = {"play_episode", "reset_episode"};
const char* const kUnlockedFaces[] = {"play", "unloced_reset", "unloced_progress"};

// Where a giving word takes its price: "FILE WORD" (FILE relative to the
// profile's layout folder) and why.
struct Priced {
    const char* where;
    const char* why;
};

const Priced kPriced[] = {
    {"shop.xml buy_energy", "the shop's pentagram pack: the store takes its price before the goods come"},
};

std::string attribute(const TiXmlElement* e, const char* name)
{
    const char* value = e->Attribute(name);
    return value != nullptr ? value : "";
}

bool contains(const auto& list, const std::string& word)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* item) { return word == item; });
}

// Whether the element lies on a face of the episode button of `package` that
// shows only while the package is unlocked (`path`: its ancestors, outermost
// first).
bool onUnlockedFace(const std::vector<const TiXmlElement*>& path, const std::string& package)
{
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const std::string tag = path[i]->Value();
        if ((tag == "EpisodeButton" || tag == "EpisodeControl") && attribute(path[i], "name") == package)
            return contains(kUnlockedFaces, attribute(path[i + 1], "name"));
    }
    return false;
}

// The control that sends (the sending element's ancestors, by name or tag).
std::string controlOf(const std::vector<const TiXmlElement*>& path)
{
    std::string out;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        out += "/" + (path[i]->Attribute("name") != nullptr ? attribute(path[i], "name") : std::string(path[i]->Value()));
    return out;
}

// The controls of one layout file that hand over a package or goods where no
// price is taken, one line each. `file` is the file's name in its layout
// folder; `granting` the events goods are granted on.
std::vector<std::string> giveaways(const TiXmlElement* root, const std::string& file,
                                   const std::set<std::string>& granting)
{
    std::vector<std::string> found;
    auto priced = [&](const std::string& word) {
        return std::any_of(std::begin(kPriced), std::end(kPriced),
                           [&](const Priced& p) { return file + " " + word == p.where; });
    };
    std::vector<const TiXmlElement*> path;
    auto visit = [&](auto& self, const TiXmlElement* e) -> void {
        path.push_back(e);
        const std::string tag = e->Value();
        if (e->Attribute("cmd") != nullptr) {
            const std::string word = attribute(e, "cmd");
            const std::string handler = attribute(e, "handler");
            std::vector<std::string> params;
            if (e->Attribute("param") != nullptr)
                params.push_back(attribute(e, "param"));
            for (const TiXmlElement* p = e->FirstChildElement("Param"); p != nullptr; p = p->NextSiblingElement("Param"))
                params.push_back(attribute(p, "value"));
            for (const GivingCommand& giver : kGivingCommands) {
                if (word != giver.word || (std::string(giver.handler) != "*" && handler != giver.handler))
                    continue;
                const bool app = handler.empty();
                if (app && contains(kStartWords, word) && !params.empty() && onUnlockedFace(path, params.front()))
                    continue;
                if (priced(word))
                    continue;
                std::string sent = (handler.empty() ? "-" : handler) + " " + word;
                for (const std::string& p : params)
                    sent += " " + p;
                found.push_back(file + " " + controlOf(path) + ": command " + sent + " " + giver.gives);
            }
        }
        const std::string event = tag == "Event" ? attribute(e, "id") : tag == "EfxSendEvent" ? attribute(e, "event") : "";
        if (!event.empty() && granting.count(event) != 0 && !priced(event))
            found.push_back(file + " " + controlOf(path) + ": event " + event + " grants goods");
        for (const TiXmlElement* child = e->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
            self(self, child);
        path.pop_back();
    };
    if (root != nullptr)
        visit(visit, root);
    return found;
}

// The events goods are granted on: the fixed ones, the presents' and those
// the reward counters of the layouts count.
std::set<std::string> grantingEvents(const std::vector<const TiXmlElement*>& roots)
{
    std::set<std::string> events(std::begin(kGrantingEvents), std::end(kGrantingEvents));
    TiXmlDocument presents;
    const std::string file = BuildPaths::bundleDir() + "/data/present.xml";
    if (presents.LoadFile(file.c_str()) && presents.RootElement() != nullptr)
        for (const TiXmlElement* p = presents.RootElement()->FirstChildElement("present"); p != nullptr;
             p = p->NextSiblingElement("present"))
            if (const TiXmlElement* event = p->FirstChildElement("event"); event != nullptr && event->GetText() != nullptr)
                events.insert(event->GetText());
    auto visit = [&](auto& self, const TiXmlElement* e) -> void {
        if (std::string(e->Value()) == "RewardCommodity" && e->Attribute("event") != nullptr)
            events.insert(attribute(e, "event"));
        for (const TiXmlElement* child = e->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
            self(self, child);
    };
    for (const TiXmlElement* root : roots)
        visit(visit, root);
    return events;
}

TiXmlDocument parsed(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return document;
}

} // namespace

// The judge on small layouts: what it finds and what it lets pass.
TEST(SampleLayoutGiveaways, TheJudgeFindsWhatHandsOverForNothing)
{
    struct Case {
        const char* what;
        const char* file;
        const char* layout;
        const char* finding; // a part of the one finding, "" for none
    };
    const Case cases[] = {
        {"an unlock to a reset control", "options.xml",
         "<Layout><Button name=\"reset\"><Click cmd=\"unlock\" param=\"quest_1\" handler=\"reset\"/></Button></Layout>",
         "/Layout/reset: command reset unlock quest_1"},
        {"an unlock from an animation", "a.xml", "<Layout><AnimController><EfxSendCmd cmd=\"unlock\" param=\"q\" "
                                                 "handler=\"x\"/></AnimController></Layout>",
         "command x unlock q"},
        {"the program's start word on a plain button", "a.xml",
         "<Layout><Button name=\"go\"><Click cmd=\"play_episode\" param=\"quest_1\"/></Button></Layout>",
         "command - play_episode quest_1"},
        {"a reset on the unlocked face of its package", "a.xml",
         "<Layout><EpisodeButton name=\"quest_1\"><Widget name=\"unloced_reset\"><Button name=\"reset\">"
         "<Click cmd=\"reset_episode\" param=\"quest_1\"/></Button></Widget></EpisodeButton></Layout>",
         ""},
        {"a start on the locked face", "a.xml",
         "<Layout><EpisodeButton name=\"quest_1\"><Button name=\"locked\"><Click cmd=\"play_episode\" "
         "param=\"quest_1\"/></Button></EpisodeButton></Layout>",
         "/quest_1/locked: command - play_episode"},
        {"a start on another package's face", "a.xml",
         "<Layout><EpisodeButton name=\"puzzle_1\"><Button name=\"play\"><Click cmd=\"play_episode\" "
         "param=\"quest_1\"/></Button></EpisodeButton></Layout>",
         "command - play_episode quest_1"},
        {"a start asked of the menu, which decides", "a.xml",
         "<Layout><Button name=\"go\"><Click cmd=\"play_episode\" param=\"quest_1\" handler=\"cur_layout\"/>"
         "</Button></Layout>",
         ""},
        {"the offer of a locked package", "a.xml",
         "<Layout><Button name=\"locked\"><Event id=\"quest_unlock\">{\"game\":\"quest_1\"}</Event></Button></Layout>",
         ""},
        {"an event a reward counter counts", "a.xml",
         "<Layout><Button name=\"b\"><Event id=\"counted\"/></Button></Layout>", "/Layout/b: event counted"},
        {"a rewarded video's answer", "a.xml",
         "<Layout><AnimController><EfxSendEvent event=\"event_ad_chest_result_ok\"/></AnimController></Layout>",
         "event event_ad_chest_result_ok"},
        {"a purchase outside the places that take its price", "a.xml",
         "<Layout><Button name=\"b\"><Click cmd=\"buy_energy\" param=\"inapp1\"/></Button></Layout>",
         "command - buy_energy inapp1"},
        {"the shop's purchase", "shop.xml",
         "<Layout><Button name=\"b\"><Click cmd=\"buy_energy\" param=\"inapp_pentagram\"/></Button></Layout>", ""},
    };
    TiXmlDocument counter = parsed("<Layout><RewardCommodity commodity=\"key\" event=\"counted\"/></Layout>");
    const std::set<std::string> granting = grantingEvents({counter.RootElement()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiXmlDocument layout = parsed(c.layout);
        ASSERT_NE(layout.RootElement(), nullptr);
        const std::vector<std::string> found = giveaways(layout.RootElement(), c.file, granting);
        if (std::string(c.finding).empty()) {
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NE(found.front().find(c.finding), std::string::npos) << found.front();
        }
    }
}

TEST(SampleLayoutGiveaways, NoControlOfEitherProfileHandsOverAPackageOrGoodsForNothing)
{
    for (const char* aspect : {"320x568", "1024x768"}) {
        SCOPED_TRACE(aspect);
        const std::filesystem::path folder = BuildPaths::bundleDir() + "/aspect/" + aspect;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        ASSERT_GT(files.size(), 50u);
        std::vector<TiXmlDocument> documents(files.size());
        std::vector<const TiXmlElement*> roots;
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(documents[i].LoadFile(files[i].c_str())) << files[i];
            roots.push_back(documents[i].RootElement());
        }
        const std::set<std::string> granting = grantingEvents(roots);
        // The layouts' reward counter is read (the game's key every five reactions).
        EXPECT_NE(granting.count("event_element_reaction"), 0u);
        for (size_t i = 0; i < files.size(); ++i)
            for (const std::string& line :
                 giveaways(roots[i], std::filesystem::relative(files[i], folder).string(), granting))
                ADD_FAILURE() << aspect << "/" << line;
    }
}
