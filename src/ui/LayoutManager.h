#pragma once

#include "core/EventListener.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Layout;
class Widget;

// The registry and cache of screens. "layouts.xml" names every screen with its
// class and layout file; the first acquire of a name creates the screen
// through the object factory, later ones count uses of the same object. Unused
// screens are deleted by a purge. Main thread only.
//
// A purge that must take a screen still in use (purgeAllExcept, the aspect
// change) takes it out of the maps at once, so that its name is free and the
// next acquire builds a fresh screen, and deletes it only in deleteRetired,
// which the owner runs at the start of a frame.
class LayoutManager : public EventListener {
public:
    struct Registration {
        std::string className;
        std::string xmlFile;
    };
    struct Loaded {
        Layout* layout = nullptr;
        uint64_t uses = 0;
    };

    // The screen names other code compares with or switches to.
    static const std::string kMainMenu;
    static const std::string kOptions;
    static const std::string kCredits;

    LayoutManager() = default;
    ~LayoutManager() override;
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // Reads the layouts file (a name below the aspect folder). A file that
    // cannot be read or parsed, or whose root is not "Layouts", registers
    // nothing and leaves the landscape flag as it was.
    void loadLayouts(const std::string& fileName);
    // Reads the layouts file's text; false for a text that registers nothing.
    bool loadLayoutsText(const std::string& text, const std::string& fileName);
    // An empty name is ignored; the first registration of a name stays.
    void registerLayout(const std::string& name, const std::string& xmlFile, const std::string& className);
    bool isRegistered(const std::string& name) const { return registry_.count(name) != 0; }

    // The screen of the name, created on first use, with one use more; null
    // for a name that is not registered.
    Layout* acquireLayout(const std::string& name);
    // The loaded screen while it is in use; null otherwise.
    Layout* findLayout(const std::string& name) const;
    // One use less (never below 0). Always 0.
    int releaseLayout(const std::string& name);
    // Deletes the screens nobody uses.
    void purgeUnusedLayouts();
    // Takes every screen but `keep` out of the cache.
    void purgeAllExcept(const Widget* keep);
    // Deletes the screens taken out of the cache while in use.
    void deleteRetired();
    size_t getRetiredCount() const { return retired_.size(); }

    bool isLandscape() const { return landscape_; }
    const std::map<std::string, Loaded>& getLoaded() const { return loaded_; }
    const std::map<std::string, Registration>& getRegistry() const { return registry_; }

    // "system_aspect_changing_event" empties the cache and the registry. Never consumes.
    bool onEvent(const Event& event) override;

    // A new screen of the registered name; null when it is not registered.
    Layout* createLayout(const std::string& name) const;
    // The factory's product of the class when it is a Layout, else a plain Layout.
    static Layout* createByClass(const std::string& className);

private:
    // Deletes an unused screen now, or retires one in use.
    void dispose(const Loaded& entry);

    std::map<std::string, Registration> registry_;
    std::map<std::string, Loaded> loaded_;
    std::vector<Layout*> retired_;
    bool landscape_ = false;
};
