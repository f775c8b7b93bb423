/*
 * Gives the artifact tests an isolated set of services built on a temporary folder. Constructing a
 * World installs its device and screen services as the global instances, then creates the flow,
 * log and picture cache that the services lend out by plain pointer. A test writes definitions,
 * discovered elements or saved state into the folder, calls make() for a manager, and reads back
 * the state file or the recorded event counts. The World has to outlive whatever asks the services
 * for those objects.
 */
#pragma once

// A small world for the artifact model: the features' services over a
// temporary folder (definitions under "data/", the documents folder "docs/"),
// a game flow whose discovered main-game elements the test sets, a
// notification log, a picture cache of sized pictures, a device whose variant
// and short game id the test sets, and a record of "NEW_ARTIFACTS".
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "menus/NotificationMng.h"
#include "model/GameFlow.h"
#include "modes/ArtifactMng.h"
#include "resources/ImageManager.h"
#include "support/NullDevice.h"
#include "support/NullScreenServices.h"
#include "support/SizedImage.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace artifacttest {

class VariantDevice : public NullDevice {
public:
    std::string variant;
    std::string shortId;
    std::string getGameVariant() override { return variant; }
    std::string getShortGameID() override { return shortId; }
};

// The pointers are borrowed from World and stay null until its constructor fills them in.
// Documents and saves share docs/, while data paths resolve from the folder's root.
class WorldServices : public NullScreenServices {
public:
    explicit WorldServices(const TempDir& dir) : dir_(dir) {}
    std::string getDataPath(const std::string& relative) const override { return dir_.file(relative); }
    std::string getDocumentsPath(const std::string& relative) const override { return dir_.file("docs/" + relative); }
    std::string getSaveFilePath(const std::string& name) const override { return dir_.file("docs/" + name); }
    GameFlow* getGameFlow() const override { return flow; }
    NotificationMng* getNotificationMng() const override { return log; }
    ImageManager* getImageManager() const override { return images; }
    std::string localize(const std::string& key) const override
    {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    }

    GameFlow* flow = nullptr;
    NotificationMng* log = nullptr;
    ImageManager* images = nullptr;
    std::map<std::string, std::string> texts;

private:
    const TempDir& dir_;
};

// The counts "NEW_ARTIFACTS" carried, in order.
class CountRecorder : public EventListener {
public:
    CountRecorder() { subscribe(ArtifactMng::kEventNewArtifacts); }
    bool onEvent(const Event& event) override
    {
        counts.push_back(event.data.integer(-1000));
        return false;
    }
    std::vector<int64_t> take()
    {
        std::vector<int64_t> out;
        // Swapping with an empty vector clears the record, so each call returns just the counts
        // since the previous take().
        out.swap(counts);
        return out;
    }
    std::vector<int64_t> counts;
};

class World {
public:
    World() : services(dir)
    {
        device = new VariantDevice;
        Device::setInstance(device);
        ScreenServices::setInstance(&services);
        // Device and services are installed first, so that constructors run from here on find
        // these instances if they ask for the global ones.
        flow = std::make_unique<GameFlow>();
        services.flow = flow.get();
        log = std::make_unique<NotificationMng>();
        services.log = log.get();
        images = std::make_unique<ImageManager>();
        services.images = images.get();
        dir.write("docs/.keep", "");
    }
    ~World()
    {
        // The manager goes before the objects the services lend out, and the global instances are
        // withdrawn last, so destructors can still reach them.
        manager.reset();
        log.reset();
        flow.reset();
        images.reset();
        ScreenServices::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void writeDefinitions(const std::string& artifacts)
    {
        dir.write(ArtifactMng::kDefinitionsFile, "<Artifacts>" + artifacts + "</Artifacts>");
    }
    // The discovered main-game elements.
    void discover(const std::vector<std::string>& names)
    {
        std::string text = "<Elements>";
        for (const std::string& name : names)
            text += "<Element name=\"" + name + "\"/>";
        // The file has to be written before loadFiles() and refresh(), which bring the running
        // flow up to date with it.
        dir.write(std::string("docs/") + OpenedElementsManager::kMainFile, text + "</Elements>");
        flow->getOpenedElementsManager().loadFiles();
        flow->getOpenedElementsManager().refresh();
    }
    void addPicture(const std::string& name) { images->addImage(name, std::make_unique<SizedImage>(10, 10, name)); }
    ArtifactMng& make()
    {
        // Assigning alone would construct the new manager while the old one still lives; the reset
        // ends the old one first. References from an earlier make() are dead afterwards.
        manager.reset();
        manager = std::make_unique<ArtifactMng>();
        return *manager;
    }
    std::string statePath() const { return dir.file("docs/" + ArtifactMng::kStateFile); }
    std::string readState() const { return TempDir::read(statePath()); }
    void writeState(const std::string& text) const { dir.write("docs/" + ArtifactMng::kStateFile, text); }

    // Declared before services because members are built in this order: services keeps a reference
    // to dir, which is also destroyed after it.
    TempDir dir;
    WorldServices services;
    VariantDevice* device = nullptr;
    std::unique_ptr<GameFlow> flow;
    std::unique_ptr<NotificationMng> log;
    std::unique_ptr<ImageManager> images;
    std::unique_ptr<ArtifactMng> manager;
};

} // namespace artifacttest
