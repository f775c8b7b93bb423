#pragma once

#include "application/Application.h"
#include "core/EventListener.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

class Layout;
class ScalingImage;

// A device and an application whose data root is a temporary folder, with a
// screen switched in by name so that it is the current screen. Registers the
// widget classes and cleans the layout document cache.
class ScreenStage {
public:
    ScreenStage();
    ~ScreenStage();
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    Application& app() { return application_; }
    const TempDir& dir() const { return dir_; }
    // Writes a file below the aspect folder (layouts and animation files).
    void writeFile(const std::string& name, const std::string& content);
    // Registers the screen `name` with `layoutXml` as its layout file and
    // switches to it at once; returns the current screen afterwards.
    Layout* show(const std::string& name, const std::string& layoutXml);
    Layout* screen() const;
    // A picture of the size entered into the image cache under `name`.
    ScalingImage* addPicture(const std::string& name, float width, float height);

private:
    TempDir dir_;
    NullDevice* device_ = nullptr;
    Application application_;
    std::string layouts_;
};

// Records every event of the names it listens to: "name" or "name DATA" with
// DATA the value's text form, and the sender of each.
class RecordingListener : public EventListener {
public:
    explicit RecordingListener(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override;

    std::vector<std::string> seen;
    std::vector<void*> senders;
    int count(const std::string& line) const;
};
