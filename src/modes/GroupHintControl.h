#pragma once

#include "modes/ArtHintControl.h"

#include <string>

// "ha_show_group": shows the group picture of each artifact element in the
// placeholders under "groups" (in the artifact's element order) and stays
// active until the next "HINT_HIDE" or the screen's disappearance takes them
// away. Consumes a unit whenever "groups" exists.
class GroupHintControl : public ArtHintControl {
public:
    static inline const std::string kGood = "ha_show_group";

    explicit GroupHintControl(IArtifactsLayout* owner);

    void apply() override;
    void cancel() override;

private:
    Widget* findGroups() const;
};
