#pragma once

// A cover shown over the game while a long step runs. One wait screen is
// current at a time, owned by this registry: whoever starts a long step
// installs the one it wants, shows it and hides it. Main thread only.
class WaitScreen {
public:
    WaitScreen() = default;
    virtual ~WaitScreen();
    WaitScreen(const WaitScreen&) = delete;
    WaitScreen& operator=(const WaitScreen&) = delete;

    virtual void show() = 0;
    virtual void hide() = 0;

    // Whoever shows the wait screen marks it; hidePending hides a marked one.
    void setShownMark(bool shown) { shownMark_ = shown; }
    bool hasShownMark() const { return shownMark_; }
    // Hides the current wait screen when it is marked as shown, and clears
    // the mark; nothing otherwise.
    static void hidePending();

    // The current wait screen; null when there is none.
    static WaitScreen* instance();
    // Deletes the current wait screen (unless it is the one given) and installs
    // the given one (null leaves none).
    static void setInstance(WaitScreen* screen);

private:
    bool shownMark_ = false;
};
