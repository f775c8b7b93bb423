/*
 * Holds the game's artifacts by id and keeps their progress on disk. Definitions are read first
 * and the saved state is laid over them; later calls recompute availability from the discovered
 * elements and announce what is new. Saving writes the whole state file, and a record of each
 * write's outcome lets it be tried again.
 */
#include "modes/ArtifactMng.h"

#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "menus/NotificationInfo.h"
#include "menus/NotificationMng.h"
#include "model/GameFlow.h"
#include "model/ModelFiles.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <atomic>

namespace artifact_mng_detail {

// Set on the set-up thread, read on the main thread afterwards.
std::atomic<ArtifactMng*> gInstance{nullptr};

const char* const kOwner = "artifacts";

std::string statePath()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getDocumentsPath(ArtifactMng::kStateFile) : std::string();
}

} // namespace artifact_mng_detail

ArtifactMng* ArtifactMng::instance()
{
    return artifact_mng_detail::gInstance.load();
}

ArtifactMng::ArtifactMng()
{
    // Only the first manager loads and registers itself; one made while it exists stays empty and
    // writes nothing.
    if (instance() != nullptr)
        return;
    loadDefinitions();
    loadState();
    ArtifactMng* none = nullptr;
    // Published after loading, so a thread that gets the pointer finds the artifacts in place. The
    // exchange fills the slot only if it is still null.
    artifact_mng_detail::gInstance.compare_exchange_strong(none, this);
    // The first callback writes only when saveRetry_ asks for it, the second in any case.
    writes_ = WriteRegistry::add("artifacts", {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

ArtifactMng::~ArtifactMng()
{
    // The write callbacks capture this, so they are withdrawn before the artifacts are cleared; a
    // save after that would write an empty list.
    writes_.reset();
    ArtifactMng* self = this;
    // Empties the slot only if it holds this object, so a manager that was never published leaves
    // the published one in place.
    artifact_mng_detail::gInstance.compare_exchange_strong(self, nullptr);
    artifacts_.clear();
}

void ArtifactMng::loadDefinitions()
{
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    // Here, as with an unreadable or unparsable file below, the manager simply stays without
    // artifacts.
    if (services == nullptr || device == nullptr)
        return;
    std::string path = services->getDataPath(kDefinitionsFile);
    std::string text;
    if (!device->readResource(path, text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* element = root->FirstChildElement("Artifact"); element != nullptr;
         element = element->NextSiblingElement("Artifact")) {
        const char* given = element->Attribute("id");
        if (given == nullptr || *given == '\0') {
            ofLog(OF_LOG_WARNING, "%s: an artifact without an id in %s is skipped", artifact_mng_detail::kOwner,
                  path.c_str());
            continue;
        }
        auto artifact = std::make_unique<Artifact>(element);
        // Copied out first, because the next line moves the artifact away. If two definitions
        // share an id, the later one replaces and deletes the earlier.
        std::string id = artifact->getId();
        artifacts_[id] = std::move(artifact);
    }
}

Artifact* ArtifactMng::findArtifact(const std::string& id) const
{
    if (id.empty())
        return nullptr;
    auto found = artifacts_.find(id);
    return found != artifacts_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> ArtifactMng::getArtifactIds() const
{
    std::vector<std::string> ids;
    ids.reserve(artifacts_.size());
    for (const auto& entry : artifacts_)
        ids.push_back(entry.first);
    return ids;
}

int32_t ArtifactMng::recompute()
{
    static const Game::ElementMap kNone;
    GameFlow* flow = ScreenServices::gameFlow();
    // Without a game flow nothing counts as discovered: an unopened artifact with elements becomes
    // unavailable, while an opened one, or one without elements, stays available.
    const Game::ElementMap& discovered = flow != nullptr ? flow->getOpenedElementsMap() : kNone;
    int32_t count = 0;
    for (auto& entry : artifacts_) {
        entry.second->updateAvailable(discovered);
        if (entry.second->isNew())
            ++count;
    }
    return count;
}

void ArtifactMng::updateAvailability()
{
    int32_t count = recompute();
    if (count > 0)
        sendNamedEvent(kEventNewArtifacts, EventValue(this), EventValue(count));
}

void ArtifactMng::checkNotifications()
{
    // Availability is refreshed first, since isNew depends on it.
    recompute();
    int32_t count = 0;
    for (auto& entry : artifacts_) {
        Artifact& artifact = *entry.second;
        if (artifact.isNew() && !artifact.getNotificationCompl()) {
            // Marked at once, so an artifact counts here a single time, even if it stays unseen in
            // the menu. Three new ones found together give one log entry, not three.
            artifact.setNotificationCompl(true);
            ++count;
        }
    }
    if (count == 0)
        return;
    Device* device = Device::instance();
    if (device != nullptr && device->getGameVariant() == "Tessel")
        return;
    ScreenServices* services = ScreenServices::instance();
    if (NotificationMng* log = services != nullptr ? services->getNotificationMng() : nullptr)
        log->add(new NotificationInfo(kNotificationMessage, kNotificationIcon, "layout", "ArtifactsMenu", ""));
}

void ArtifactMng::markAllSeen()
{
    for (auto& entry : artifacts_) {
        if (entry.second->isNew())
            entry.second->markSeen();
    }
    // The count -1 can't be mistaken for news, because updateAvailability sends only counts above
    // 0.
    sendNamedEvent(kEventNewArtifacts, EventValue(this), EventValue(int32_t{-1}));
    // Saved right away, so artifacts already seen don't turn up as new after a restart.
    save();
}

void ArtifactMng::save()
{
    Device* device = Device::instance();
    std::string path = artifact_mng_detail::statePath();
    if (device == nullptr || path.empty())
        return;
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "Artifacts");
    // Written from the loaded definitions, so an entry of the old file whose id is no longer
    // defined is not carried over.
    for (const auto& entry : artifacts_)
        entry.second->save(xmlAppendElement(root, "Artifact"));
    StringStringProperty::save(root);
    // The outcome is recorded with the path; saveIfUnsaved consults that record to decide whether
    // to write again.
    saveRetry_.record(path, device->writeFile(path, xmlPrint(document)));
}

void ArtifactMng::saveIfUnsaved(bool ending)
{
    // A repeat goes through save, so it writes the state as it is now, not the text that failed
    // earlier.
    if (saveRetry_.writeAgain(ending))
        save();
}

void ArtifactMng::loadState()
{
    Device* device = Device::instance();
    std::string path = artifact_mng_detail::statePath();
    std::string text;
    // No file, as on a first start, leaves the artifacts as their definitions made them.
    if (device == nullptr || path.empty() || !device->readFile(path, text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path)) {
        // Kept aside before the next save replaces it: it may hold opened artifacts.
        if (text.find_first_not_of(" \t\r\n") != std::string::npos)
            keepUnreadableFile(artifact_mng_detail::kOwner, path, text);
        return;
    }
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* element = root->FirstChildElement("Artifact"); element != nullptr;
         element = element->NextSiblingElement("Artifact")) {
        // Entries are matched by id, so the definitions must be loaded before this runs. An entry
        // with an unknown or missing id is skipped.
        if (Artifact* artifact = findArtifact(xmlAttrString(element, "id", std::string())))
            artifact->load(element);
    }
    StringStringProperty::load(root);
}

void ArtifactMng::reload()
{
    // Only the state is read again. The artifact objects stay, so pointers from findArtifact
    // remain valid, and an artifact without an entry in the file keeps its present flags.
    loadState();
}
