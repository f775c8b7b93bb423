#pragma once

#include "tutorial/TutorialCondition.h"

#include <string>

class LayoutGroups;

// Guides a new player through the first reaction: open the first group, the
// second, tap the two elements, then look at the new element's group. On
// completion the configuration's "tutorial_complete" is set and
// "event_tutorial_complete" is sent.
class TutorialCreateLava : public TutorialCondition {
public:
    TutorialCreateLava();

    // "final_element", "first_element", "second_element", "first_group" and
    // "second_group", then the base.
    void load(const TiXmlElement* element) override;
    void reset() override;
    void skip() override;
    bool onEvent(const Event& event) override;
    void step() override;
    virtual void stepPortrait();
    virtual void stepLandscape();

    const std::string& getFinalElement() const { return finalElement_; }
    const std::string& getFirstGroup() const { return firstGroup_; }
    bool isPaneWasBusy() const { return paneWasBusy_; }

private:
    struct Texts {
        std::string expandLeft, expandRight, collapseLeft, collapseRight;
    };
    // With "_L" in the language table the sided keys, else the plain ones.
    static Texts texts();
    // The note on the planet screen (state 1, its interface shown).
    void planetNote();
    // State 0 and the final element made already: straight to finishing.
    void finishEarly();
    void complete();
    // An arrow at a frame of the portrait screen's field, taken to the screen.
    void showAtFrame(LayoutGroups& screen, const std::string& name, const std::string& text, int direction,
                     const ofRectangle& frame);

    std::string finalElement_ = "Lava";
    std::string firstElement_ = "Fire";
    std::string secondElement_ = "Earth";
    std::string firstGroup_ = "Fire";
    std::string secondGroup_ = "Earth";
    bool paneWasBusy_ = true;
};
