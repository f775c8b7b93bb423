#pragma once

#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"

#include <string>
#include <vector>

class TutorialArrow;
class Widget;

// Places `TutorialArrow`s beside the things a tutorial points at: a widget of
// the current screen, or a rectangle in screen coordinates. One arrow per
// arrow name (its widget name); the direction code picks the arrow's file and
// its shift from the target's centre; the target's properties "tut_no_show",
// "tutorial_file", "tut_offset" and "tutorial_direction" override. An arrow
// belongs to the widget it was added to; the popup only links to it, so an
// arrow deleted with its screen is never touched again.
class TutorialPopup {
public:
    // Direction codes: a two-part code is (first << first) | second.
    static constexpr int kUp = 4;
    static constexpr int kLeft = 5;
    static constexpr int kRight = 6;
    static constexpr int kDown = 7;
    static constexpr int kDownLeft = 901;
    static constexpr int kDownRight = 902;
    static constexpr int kUpLeft = 69;
    static constexpr int kUpRight = 70;
    static constexpr int kLeftUp = 164;
    static constexpr int kLeftDown = 167;
    static constexpr int kRightUp = 388;
    static constexpr int kRightDown = 391;

    TutorialPopup();
    // Arrows without a parent are deleted; the others stay with their parent.
    ~TutorialPopup();
    TutorialPopup(const TutorialPopup&) = delete;
    TutorialPopup& operator=(const TutorialPopup&) = delete;

    // An empty list sets the twelve default files (one per direction).
    void setArrowFiles(const std::vector<std::string>& files);
    const std::vector<std::string>& getArrowFiles() const { return files_; }

    // The listed arrow of the name, or a new hidden one.
    TutorialArrow* getArrow(const std::string& name);
    // The listed arrow of the name, or null; makes none.
    TutorialArrow* findArrow(const std::string& name) const;
    // Every listed arrow goes (its parent deletes it on its next update).
    void clear();

    // At the target, in the direction its "tutorial_direction" names.
    virtual void show(const std::string& name, const std::string& text, Widget* target, const ofPoint& offset);
    // At the target's rectangle on the screen; a null target hides the arrow.
    virtual void showAtWidget(const std::string& name, const std::string& text, int direction, Widget* target,
                              const ofPoint& offset);
    // At a rectangle in screen coordinates, inside the current screen (or its
    // "animated_area"); `props` may be null.
    virtual void showAtRect(const std::string& name, const std::string& text, int direction, const ofRectangle& rect,
                            const ofPoint& offset, Widget* props);
    // As a child of the target itself.
    virtual void showInWidget(const std::string& name, const std::string& text, int direction, Widget* target,
                              const ofPoint& offset);

    // The code of a direction name; "left" (5) for an unknown one.
    static int directionFromName(const std::string& name);
    // The arrow's shift from the centre of a target of the size.
    static ofPoint shiftFor(int direction, float width, float height);
    // The target's rectangle in screen coordinates.
    static ofRectangle screenRect(Widget* target);

private:
    // The file of a direction, or the target's "tutorial_file".
    std::string fileFor(int direction, Widget* props) const;
    // The target's "tut_offset", or (0, 0, 0).
    static ofPoint extraOffset(Widget* props);
    void hide(TutorialArrow* arrow);
    void traceShown(TutorialArrow* arrow, const std::string& text);
    // Drops the links to arrows that are gone.
    void prune();

    std::vector<WeakRef<TutorialArrow>> arrows_;
    std::vector<std::string> files_;
};
