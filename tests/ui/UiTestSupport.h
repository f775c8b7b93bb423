#pragma once

#include "application/Application.h"
#include "core/Device.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"
#include "ui/XmlDocumentCache.h"

#include <functional>
#include <string>
#include <vector>

// A device, an application whose data root is a temporary folder, and clean
// process-wide caches. The fixture layouts of tests/fixtures/ui/layouts are
// reachable as "test/NAME" through the aspect folder.
class UiEnvironment {
public:
    UiEnvironment();
    ~UiEnvironment();
    UiEnvironment(const UiEnvironment&) = delete;
    UiEnvironment& operator=(const UiEnvironment&) = delete;

    Application& application() { return application_; }
    NullDevice& device() { return *device_; }
    const TempDir& dir() const { return dir_; }
    // Writes a layout file reachable as `name` through the aspect folder.
    void writeLayout(const std::string& name, const std::string& content);
    // The full path of a layout name.
    std::string layoutPath(const std::string& name) const;

private:
    TempDir dir_;
    NullDevice* device_ = nullptr;
    Application application_;
};

// A widget that writes its hooks into a shared log ("name:hook") and can run
// a piece of code in its update or touch-down.
class ProbeWidget : public Widget {
public:
    ProbeWidget(const std::string& name, std::vector<std::string>* log) : Widget(name), log_(log) {}
    ~ProbeWidget() override { note("deleted"); }

    void update(JTime elapsed) override
    {
        note("update");
        if (onUpdate)
            onUpdate(*this);
        Widget::update(elapsed);
    }
    bool touchDown(const ofPoint& point) override
    {
        if (!takesTouches)
            return Widget::touchDown(point);
        ofPoint local;
        if (!hitTest(point, local))
            return false;
        note("down");
        if (onTouchDown)
            onTouchDown(*this);
        return true;
    }
    void touchMoved(const ofPoint& point) override
    {
        note("moved");
        Widget::touchMoved(point);
    }
    void touchUp(const ofPoint& point) override
    {
        note("up");
        Widget::touchUp(point);
    }
    void willAppear() override
    {
        note("willAppear");
        Widget::willAppear();
    }
    void didAppear() override
    {
        note("didAppear");
        Widget::didAppear();
    }
    void willDisappear() override
    {
        note("willDisappear");
        Widget::willDisappear();
    }
    void didDisappear() override
    {
        note("didDisappear");
        Widget::didDisappear();
    }
    void loadResources(bool async) override { note(async ? "loadAsync" : "load"); }
    void unloadResources() override { note("unload"); }

    void note(const std::string& what)
    {
        if (log_ != nullptr)
            log_->push_back(getName() + ":" + what);
    }

    bool takesTouches = false;
    std::function<void(ProbeWidget&)> onUpdate;
    std::function<void(ProbeWidget&)> onTouchDown;

private:
    std::vector<std::string>* log_;
};

// The log entries that end with `suffix`, in order.
std::vector<std::string> logWith(const std::vector<std::string>& log, const std::string& suffix);
