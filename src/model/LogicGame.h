#pragma once

#include "model/LogicEpisode.h"
#include "model/ModelFiles.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The package list of the game file: one episode per package, the "next" links
// between packages and the chains they form. Episode pointers stay valid until
// the next load or clear.
class LogicGame {
public:
    LogicGame() = default;
    ~LogicGame();
    LogicGame(const LogicGame&) = delete;
    LogicGame& operator=(const LogicGame&) = delete;

    // Replaces the whole content with the packages of the game file at the bundle
    // path `path`. Conditions ("unlocked_if", "create_if") are evaluated once
    // here; a missing file gives no packages and no chains. False when the
    // game file or a file of a package cannot be read now (ModelFiles.h): the
    // list is then empty, so that nothing is built on it; the file is named
    // in `unreadable` when given.
    bool load(const std::string& path, UnreadableData* unreadable = nullptr);
    // Deletes every episode and empties the links and chains; the first package
    // name stays.
    void clear();

    std::set<std::string> getPackageNames() const;
    // The package's episode, or null.
    LogicEpisode* getEpisode(const std::string& name) const;
    // The package's "next" value; empty for a name that is no package.
    std::string getNext(const std::string& name) const;
    // The package that names `name` as its "next" (the first in the file); empty
    // when none does.
    std::string getPrevious(const std::string& name) const;
    // The first chain holding `name`: all of it when `whole`, else from its start
    // up to and including `name`. A name in no chain gives a copy of the last
    // chain (empty without chains).
    std::vector<std::string> getChain(const std::string& name, bool whole) const;
    // The name of the first Package of the last load that was created.
    const std::string& getFirstPackageName() const { return firstPackageName_; }

private:
    void buildChains();

    std::map<std::string, std::unique_ptr<LogicEpisode>> episodes_;
    std::map<std::string, std::string> nextLinks_;
    std::map<std::string, std::string> previousLinks_;
    std::vector<std::vector<std::string>> chains_;
    std::string firstPackageName_;
};
