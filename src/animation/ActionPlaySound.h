#pragma once

#include "animation/Action.h"

#include <string>

// Plays one sound effect or voice line of the application's sound library
// ("EfxPlaySound"), once per start, in the first update after its delay, not
// looping; an empty name or one the library does not know plays nothing.
// Finishes then, whatever its duration.
class ActionPlaySound : public Action {
public:
    ActionPlaySound();
    ~ActionPlaySound() override;

    void apply(float value) override;
    // EffectorWidget::load; "sound" and "voice" (a number, non-zero: a voice
    // line). Always true.
    bool load(const TiXmlElement* element) override;

    void setSound(const std::string& name) { sound_ = name; }
    const std::string& getSound() const { return sound_; }
    bool isVoice() const { return voice_; }

private:
    std::string sound_;
    bool voice_ = false;
};
