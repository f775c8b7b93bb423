#pragma once

#include "platform/host/HostWebEngine.h"

#include <memory>
#include <string>

typedef struct _GdkDisplay GdkDisplay;

// The web engine of the module "zemble-orin-web": WebKitGTK with GTK 3 on the
// game's X11 display. Its pages (`WebKitPage`) stand in child windows of the
// game's window. It is started once per run by the module's entry point and
// lives to the end of the run (GTK cannot start twice). Main thread only.
class WebKitEngine : public HostWebEngine {
public:
    // One call into the engine from the game's thread: the leak checker skips
    // what the engine's libraries keep for the life of the process; the X
    // server's refusals of what the call asks of it are let pass (GTK would
    // end the game on one, and a page's window goes with the game's window
    // when another program destroys that); the game's hook runs afterwards
    // (`Start::afterCall`).
    class Call {
    public:
        explicit Call(const WebKitEngine& engine);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        const WebKitEngine& engine_;
        GdkDisplay* display_ = nullptr;
    };

    // The game's own code, called back from inside the engine (a listener),
    // is watched by the leak checker again while it runs.
    class GameCode {
    public:
        GameCode();
        ~GameCode();
        GameCode(const GameCode&) = delete;
        GameCode& operator=(const GameCode&) = delete;
    };

    // Starts GTK on the display; null with the reason where it cannot.
    static std::unique_ptr<WebKitEngine> start(const Start& start, std::string& reason);

    std::unique_ptr<Page> openPage(Listener& listener) override;
    bool pending() override;
    void pump(int limit) override;

    const Start& settings() const { return start_; }
    // Writes the line to the game's log: game code, called from inside a call
    // into the engine (a signal's handler) only.
    void log(const std::string& line) const;

private:
    explicit WebKitEngine(const Start& start) : start_(start) {}
    Start start_;
};
