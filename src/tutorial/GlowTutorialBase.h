#pragma once

#include "ui/Widget.h"

#include <string>

// An invisible widget on a game or shop screen that reacts to the light
// running out, in the game types that ration light. Each appearance of its
// screen starts it unless its configuration key switches it off.
class GlowTutorialBase : public Widget {
public:
    explicit GlowTutorialBase(const std::string& name);

    void didAppear() override;
    virtual void start() {}
    virtual std::string getConfigKey() const = 0;

    // The configuration key reads true.
    bool isSwitchedOff() const;

    // "light%d" with the light type (3 outside the light game types).
    static std::string lightGoodName();
    static bool isLightGameType();
};
