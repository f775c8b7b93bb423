#pragma once

#include "modes/ArtHintControl.h"

#include <string>

// "ha_show_ele": puts one artifact element that no slot holds yet into a
// random empty slot (never correcting a wrong one); a unit is consumed only
// when an element was placed. Nothing to take back.
class ElementHintControl : public ArtHintControl {
public:
    static inline const std::string kGood = "ha_show_ele";

    explicit ElementHintControl(IArtifactsLayout* owner);

    void apply() override;
    void cancel() override {}
};
