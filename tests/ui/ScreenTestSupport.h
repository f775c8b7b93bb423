#pragma once

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "ui/ChangeWidgetController.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Header only: the threaded tests link no support sources.

// A screen class (factory name "ProbeLayout") that writes its hooks into the
// shared log as "NAME:hook".
class ProbeLayout : public Layout {
public:
    static inline std::vector<std::string>* log = nullptr;
    static void registerClass() { IM_FACTORY_REGISTER("ProbeLayout", ProbeLayout); }

    void willAppear() override
    {
        note("willAppear");
        Layout::willAppear();
    }
    void didAppear() override
    {
        note("didAppear");
        Layout::didAppear();
    }
    void willDisappear() override
    {
        note("willDisappear");
        Layout::willDisappear();
    }
    void didDisappear() override
    {
        note("didDisappear");
        Layout::didDisappear();
    }

private:
    void note(const std::string& what)
    {
        if (log != nullptr)
            log->push_back(getLayoutName() + ":" + what);
    }
};

// A switcher delegate over a LayoutManager that logs its notices as
// "layoutWillChange:NAME", "layoutDidChange:NAME" and "releaseLayout:NAME",
// and notes any call from a thread other than the one that made it.
class RecordingScreens : public ChangeWidgetControllerDelegate {
public:
    explicit RecordingScreens(std::vector<std::string>& log) : log_(log) {}

    void layoutWillChange(ChangeWidgetController*, const std::string& name) override
    {
        check();
        log_.push_back("layoutWillChange:" + name);
    }
    void layoutDidChange(ChangeWidgetController*, const std::string& name) override
    {
        check();
        log_.push_back("layoutDidChange:" + name);
    }
    Widget* getLayout(ChangeWidgetController*, const std::string& name) override
    {
        check();
        return manager.findLayout(name);
    }
    Widget* getOrCreateLayout(ChangeWidgetController*, const std::string& name) override
    {
        check();
        return manager.acquireLayout(name);
    }
    int releaseLayout(ChangeWidgetController*, const std::string& name) override
    {
        check();
        log_.push_back("releaseLayout:" + name);
        return manager.releaseLayout(name);
    }

    // The use count of a loaded screen; -1 when it is not loaded.
    int64_t uses(const std::string& name) const
    {
        auto found = manager.getLoaded().find(name);
        return found == manager.getLoaded().end() ? -1 : static_cast<int64_t>(found->second.uses);
    }

    LayoutManager manager;
    bool calledOffThread = false;

private:
    void check()
    {
        if (std::this_thread::get_id() != owner_)
            calledOffThread = true;
    }

    std::vector<std::string>& log_;
    std::thread::id owner_ = std::this_thread::get_id();
};

// Logs "event:NAME" for every "event_widget_did_change" whose data is a text.
class ChangeEventLog : public EventListener {
public:
    explicit ChangeEventLog(std::vector<std::string>& log) : log_(log) { subscribe(kEventWidgetDidChange); }
    bool onEvent(const Event& event) override
    {
        if (const char* name = event.data.text())
            log_.push_back(std::string("event:") + name);
        return false;
    }

private:
    std::vector<std::string>& log_;
};

// The alpha byte of a widget.
inline unsigned alphaOf(const Widget* widget)
{
    return widget != nullptr ? widget->getColor() >> 24 : 0u;
}
