#pragma once

#include "core/JTime.h"

#include <string>
#include <vector>

class TiXmlElement;

// A tutorial bound to screens: the manager activates it while one of its
// screens is current and deactivates it on the next switch to another. Its
// completion is kept in the manager's save file. One process-wide count says
// how many tutorials are active; screens show no popups of their own while it
// is not 0. Main thread only.
class ATutorial {
public:
    ATutorial(const std::string& layout, const std::string& id);
    virtual ~ATutorial();
    ATutorial(const ATutorial&) = delete;
    ATutorial& operator=(const ATutorial&) = delete;

    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // Every tick of the manager, active or not.
    virtual void update(const JTime& elapsed);
    // Writes "id" and "complete"; overrides call this first.
    virtual void save(TiXmlElement* element) const;
    // Reads "complete" (missing or not a number: false); overrides call this first.
    virtual void load(const TiXmlElement* element);
    // Both flags cleared; no hook is called and the count is untouched.
    virtual void reset();

    const std::string& getId() const { return id_; }
    bool isComplete() const { return complete_; }
    bool isActive() const { return active_; }
    const std::vector<std::string>& getLayouts() const { return layouts_; }

    // Appended unless empty or listed already.
    void addLayout(const std::string& layout);
    bool hasLayout(const std::string& layout) const;

    // Nothing when complete or active; else active, `onActivate`, count + 1.
    void activate();
    // Nothing when inactive; else inactive, `onDeactivate`, count - 1 (not below 0).
    void deactivate();
    // Marks the tutorial complete and saves the manager's file at once.
    void complete();

    static int getActiveCount();
    static void resetActiveCount();

private:
    std::string id_;
    bool complete_ = false;
    bool active_ = false;
    std::vector<std::string> layouts_;
};
