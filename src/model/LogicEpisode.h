#pragma once

#include "core/StringStringProperty.h"
#include "model/LogicCondition.h"
#include "model/LogicElementList.h"
#include "model/LogicReactionList.h"
#include "model/ModelFiles.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Game type names of packages.
namespace GameTypes {
inline constexpr const char* kMain = "main";
inline constexpr const char* kQuest = "quest";
inline constexpr const char* kPuzzle = "puzzle";
inline constexpr const char* kZarovuda = "zarovuda";
inline constexpr const char* kZuzaverur = "zuzaverur";
} // namespace GameTypes

// The read-only description of one package: its episode file (elements,
// reactions, script conditions, start and reset elements, save name, layout,
// game type, parameters and properties) plus the flags the game file sets.
class LogicEpisode : public StringStringProperty {
public:
    explicit LogicEpisode(const std::string& name);
    ~LogicEpisode() override;
    LogicEpisode(const LogicEpisode&) = delete;
    LogicEpisode& operator=(const LogicEpisode&) = delete;

    // Replaces everything read from a file with the episode file at the bundle
    // path `path`; the element and reactions paths inside it are relative to it.
    // A missing file leaves empty lists, no conditions and an empty game type.
    // False when the episode file, its elements file or its reactions file
    // cannot be read now (ModelFiles.h, named in `unreadable` when given):
    // nothing may be built on the episode.
    virtual bool load(const std::string& path, UnreadableData* unreadable = nullptr);
    // Reads only the property map from an element (the base operation).
    using StringStringProperty::load;

    const std::string& getName() const { return name_; }
    LogicElementList& getElementList() { return elements_; }
    const LogicElementList& getElementList() const { return elements_; }
    LogicReactionList& getReactionList() { return reactions_; }
    const LogicReactionList& getReactionList() const { return reactions_; }
    ConditionMap& getConditions() { return conditions_; }
    const ConditionMap& getConditions() const { return conditions_; }
    // A plain file name in the documents folder, or empty when the package keeps
    // no save (none given, or a name that could leave that folder).
    const std::string& getSaveName() const { return saveName_; }
    const std::string& getLayout() const { return layout_; }
    const std::string& getGameType() const { return gameType_; }
    bool isUnlocked() const { return unlocked_; }
    bool canOpen() const { return canOpen_; }
    bool isResetNext() const { return resetNext_; }
    int getSpecTotal() const { return specTotal_; }
    const std::vector<std::string>& getNeedArtifacts() const { return needArtifacts_; }
    const std::string& getInheritProgress() const { return inheritProgress_; }
    int getVersion() const { return version_; }
    const std::set<std::string>& getStartElements() const { return startElements_; }
    const std::set<std::string>& getResetElements() const { return resetElements_; }
    const std::map<std::string, std::string>& getParameters() const { return parameters_; }
    // A "Param" entry of the "Parameters" section, else the property of that
    // key, else `def`.
    std::string getParameter(const std::string& key, const std::string& def = std::string()) const;
    bool hasParameter(const std::string& key) const;
    // The bundle path the episode was read from.
    const std::string& getPath() const { return path_; }

    void setUnlocked(bool unlocked) { unlocked_ = unlocked; }
    void setCanOpen(bool canOpen) { canOpen_ = canOpen; }
    void setResetNext(bool resetNext) { resetNext_ = resetNext; }
    void setInheritProgress(const std::string& names) { inheritProgress_ = names; }

    // Whether `name` may serve as a save file name: not empty, and without "/",
    // "\\", ".." or control characters.
    static bool isPlainFileName(const std::string& name);

private:
    std::string path_;
    std::string inheritProgress_;
    LogicElementList elements_;
    LogicReactionList reactions_;
    ConditionMap conditions_;
    std::set<std::string> startElements_;
    std::set<std::string> resetElements_;
    std::string saveName_;
    std::map<std::string, std::string> parameters_;
    std::string layout_;
    std::string gameType_;
    bool unlocked_ = false;
    bool resetNext_ = false;
    std::string name_;
    bool canOpen_ = true;
    int specTotal_ = 0;
    std::vector<std::string> needArtifacts_;
    int version_ = 0;
};
