#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <map>
#include <string>

class JAnim;

// The widget through which layouts play keyframe animations ("AnimPlayer").
// It owns named animations read from its "Anim" children and plays at most
// one at a time: the "auto" one each time its screen appears, or the one an
// event named by "event" names in its JSON data ({"name": ...}). Its tracks
// animate widgets of the current screen found by path. It draws nothing of
// its own. Main thread only.
class JAnimPlayer : public Widget, public EventListener {
public:
    JAnimPlayer();
    explicit JAnimPlayer(const std::string& name);
    ~JAnimPlayer() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Binds every animation to the screen now current (clocks at 0), starts
    // the "auto" one and listens to the event.
    void didAppear() override;
    void didDisappear() override;
    void update(JTime dt) override;
    // " anim=NAME time=SECONDS" ("-" and 0 when idle).
    void describe(std::string& out) const override;

    // Takes the event's JSON data (in a JEvent or a plain event; any other
    // data counts as an empty document) and starts the animation it names.
    // Never consumes the event.
    bool onEvent(const Event& event) override;

    // Starts the animation of that name from time 0, or stops playback when
    // there is none. `loop` is stored with the player; playback does not read
    // it, since animations neither wrap nor end.
    void play(const std::string& name, bool loop);

    JAnim* getCurrent() const { return current_; }
    JAnim* getAnimation(const std::string& name) const;
    const std::string& getEventName() const { return eventName_; }
    const std::string& getAutoName() const { return autoName_; }
    bool isLoop() const { return loop_; }

private:
    JAnim* current_ = nullptr;
    std::map<std::string, JAnim*> animations_;
    std::string eventName_;
    std::string autoName_;
    // The "loop" attribute, passed with each start by "auto".
    bool xmlLoop_ = false;
    // The flag of the last start.
    bool loop_ = false;
};
