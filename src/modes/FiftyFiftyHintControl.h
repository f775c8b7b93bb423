#pragma once

#include "modes/ArtHintControl.h"

#include <set>
#include <string>

// "ha_fifty_fifty": each use removes about half of the listed elements that
// are not the artifact's (never more than are left), narrows the screen's
// list filter to the rest and asks for the alphabet
// ("event_artifacts_show_alphabet"); a unit is consumed only when the list
// shrank. Kept by name; a new appearance starts from every discovered element.
class FiftyFiftyHintControl : public ArtHintControl {
public:
    static inline const std::string kGood = "ha_fifty_fifty";
    using Names = std::set<std::string>;

    explicit FiftyFiftyHintControl(IArtifactsLayout* owner);

    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void apply() override;
    void cancel() override;

    Names reduce(const Names& list) const;
    const Names& getCurrentList() const { return current_; }

private:
    void rebuildList();

    Names all_;
    Names current_;
};
