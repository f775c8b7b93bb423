#pragma once

#include "core/IReload.h"
#include "core/StringStringProperty.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "modes/Artifact.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Every artifact of the game with the player's progress. The definitions come
// from "data/artifacts.xml" of the bundle, the progress (four flags per
// artifact, then the property map the attempt counter keeps) from
// "artifacts_save.xml" of the documents folder, read again after a cloud save
// arrives. The first manager made becomes the process-wide instance; one made
// while another is the instance stays empty. Made on the set-up thread, used
// on the main thread afterwards.
class ArtifactMng : public StringStringProperty, public IReload {
public:
    static inline const std::string kDefinitionsFile = "data/artifacts.xml";
    static inline const std::string kStateFile = "artifacts_save.xml";
    // The count of newly available artifacts (integer data; -1 once seen).
    static inline const std::string kEventNewArtifacts = "NEW_ARTIFACTS";
    static inline const std::string kNotificationMessage = "ARTIFACT_NOTIF_MSG";
    static inline const std::string kNotificationIcon = "/artifacts_menu/lock_notif.png";

    using ArtifactMap = std::map<std::string, std::unique_ptr<Artifact>>;

    static ArtifactMng* instance();

    // Reads both files and becomes the instance, unless there is one.
    ArtifactMng();
    // Deletes every artifact; no longer the instance.
    ~ArtifactMng() override;
    ArtifactMng(const ArtifactMng&) = delete;
    ArtifactMng& operator=(const ArtifactMng&) = delete;

    // Null for an empty id or one no artifact has.
    Artifact* findArtifact(const std::string& id) const;
    // Every id, ascending.
    std::vector<std::string> getArtifactIds() const;
    const ArtifactMap& getArtifacts() const { return artifacts_; }

    // Recomputes availability from the discovered main-game elements and,
    // when some artifacts are new, sends "NEW_ARTIFACTS" with their count.
    void updateAvailability();
    // Recomputes availability and posts one log notification for the
    // artifacts that are new and not announced yet (none in the "Tessel"
    // variant, though they count as announced).
    void checkNotifications();
    // Every new artifact is seen; sends "NEW_ARTIFACTS" -1 and saves.
    void markAllSeen();

    // Writes the state file. A failed write is logged once; the state waits
    // in memory.
    void save();
    // Writes the state file again when its last write failed and the pause
    // after that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    // Applies the state file over the current flags and properties; a
    // missing or empty file changes nothing, one that does not parse is kept
    // aside as "artifacts_save.xml.unreadable" and changes nothing.
    void loadState();
    void reload() override;

private:
    void loadDefinitions();
    // Availability of every artifact; the count of new ones.
    int32_t recompute();

    ArtifactMap artifacts_;
    WriteRetry saveRetry_{"artifacts"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
