/*
 * Builds the package list from the game file and answers questions about package order. Loading
 * creates an episode for each accepted package and records its link in both directions; when all
 * packages are in, the links are joined into chains. The episodes, links and chains describe the
 * same load, so they are cleared together, and one unreadable file empties them all. Later queries
 * read these maps without touching files again.
 */
#include "model/LogicGame.h"

#include "core/ConditionParser.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "model/ModelFiles.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <tinyxml.h>

LogicGame::~LogicGame() = default;

void LogicGame::clear()
{
    episodes_.clear();
    nextLinks_.clear();
    previousLinks_.clear();
    chains_.clear();
}

bool LogicGame::load(const std::string& path, UnreadableData* unreadable)
{
    clear();
    TiXmlDocument document;
    UnreadableData failed;
    // The result is ignored on purpose of the check below: a missing file leaves no "Game"
    // element, so the load succeeds with no packages.
    readModelXml(path, document, failed);
    if (!failed.path.empty()) {
        if (unreadable != nullptr)
            *unreadable = failed;
        return false;
    }
    if (const TiXmlElement* game = document.FirstChildElement("Game")) {
        WidgetXmlSymbolResolver resolver(nullptr);
        ConditionParser parser(&resolver);
        int index = 0;
        for (const TiXmlElement* package = game->FirstChildElement("Package"); package != nullptr;
             package = package->NextSiblingElement("Package"), ++index) {
            std::string name = xmlAttrString(package, "name", std::string());
            std::string file = xmlAttrString(package, "file", std::string());
            std::string next = xmlAttrString(package, "next", std::string());
            std::string reset = xmlAttrString(package, "reset", std::string());
            std::string inherit = xmlAttrString(package, "inherit_progress", std::string());
            int unlockedValue = readLeadingIntAttr(package, "unlocked", 0);
            std::string unlockedIf = xmlAttrString(package, "unlocked_if", std::string());
            int canOpenValue = readLeadingIntAttr(package, "canopened", 1);
            std::string createIf = xmlAttrString(package, "create_if", std::string());

            // With unlocked="1" the expression is not evaluated at all.
            bool unlocked = unlockedValue == 1 || (!unlockedIf.empty() && parser.evaluate(unlockedIf));
            bool created = createIf.empty() || parser.evaluate(createIf);
            if (!created)
                continue;
            if (index == 0)
                firstPackageName_ = name;
            // Of packages with the same name the first accepted one is kept, with its links. A
            // skipped package records no link, so it does not count as the predecessor of its
            // "next".
            if (name.empty() || file.empty() || episodes_.count(name) != 0)
                continue;

            auto episode = std::make_unique<LogicEpisode>(name);
            if (!episode->load(resolvePath(path, file), unreadable)) {
                clear();
                return false;
            }
            episode->setUnlocked(unlocked);
            // Any number other than 1 closes the package; a missing attribute leaves it open.
            episode->setCanOpen(canOpenValue == 1);
            episode->setResetNext(reset == "next");
            episode->setInheritProgress(inherit);
            episodes_.emplace(name, std::move(episode));
            nextLinks_.emplace(name, next);
            // try_emplace keeps the first package that names this "next"; later ones still have
            // their own forward link.
            previousLinks_.try_emplace(next, name);
        }
    }
    buildChains();
    return true;
}

// Starts a chain at each package that no accepted package points to, in name order rather than
// file order. If A leads to B, B to C, and B was not created, the chains are A alone and C alone.
// Packages that form a closed ring have no such start and get no chain.
void LogicGame::buildChains()
{
    for (const auto& [start, episode] : episodes_) {
        if (previousLinks_.count(start) != 0)
            continue;
        std::vector<std::string> chain;
        std::set<std::string> seen;
        // A ring entered from outside (A, B, C, back to B) ends where it would
        // repeat a name.
        for (std::string current = start; episodes_.count(current) != 0 && seen.insert(current).second;
             current = nextLinks_[current])
            chain.push_back(current);
        chains_.push_back(std::move(chain));
    }
}

std::set<std::string> LogicGame::getPackageNames() const
{
    std::set<std::string> names;
    for (const auto& [name, episode] : episodes_)
        names.insert(name);
    return names;
}

// The game keeps ownership; the pointer dies with the next clear, which load also calls.
LogicEpisode* LogicGame::getEpisode(const std::string& name) const
{
    auto found = episodes_.find(name);
    return found != episodes_.end() ? found->second.get() : nullptr;
}

std::string LogicGame::getNext(const std::string& name) const
{
    auto found = nextLinks_.find(name);
    return found != nextLinks_.end() ? found->second : std::string();
}

std::string LogicGame::getPrevious(const std::string& name) const
{
    auto found = previousLinks_.find(name);
    return found != previousLinks_.end() ? found->second : std::string();
}

std::vector<std::string> LogicGame::getChain(const std::string& name, bool whole) const
{
    for (const std::vector<std::string>& chain : chains_) {
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] != name)
                continue;
            if (whole)
                return chain;
            // The end is exclusive, hence the + 1: in A, B, C the name B has i = 1 and gives A, B.
            return std::vector<std::string>(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    return chains_.empty() ? std::vector<std::string>() : chains_.back();
}
