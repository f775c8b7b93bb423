#pragma once

#include "core/FactoryObject.h"
#include "core/JTime.h"
#include "core/WeakRef.h"

#include <map>
#include <string>

class JAniFrame;
class TiXmlElement;
class Widget;

// One track of a keyframe animation ("Target"): the path of the widget it
// animates and its keyframes by time (at most one per time; the first one
// read stays). The widget is looked up by `bind` in the current screen and
// held weakly: once it is destroyed the track has none until the next bind.
class JTarget : public im::FactoryObject {
public:
    JTarget();
    ~JTarget() override;
    JTarget(const JTarget&) = delete;
    JTarget& operator=(const JTarget&) = delete;

    // Reads "name" (the path) and the keyframe children; children of another
    // family or with an unknown tag are skipped.
    virtual void load(const TiXmlElement* element);
    // Applies the keyframe current at `time` (the last one at or before it),
    // blended toward the next one.
    virtual void apply(JTime time);

    // The path is cut at ' ', '/' and ','; each piece is searched for
    // (recursively) below the widget found for the piece before it, the first
    // one below the current screen. A missing piece or no current screen
    // leaves the track without widget; an empty path leaves it unchanged.
    void bind();
    // The same below the given screen (null: no widget).
    void bind(Widget* screen);
    // Lets every one-shot keyframe act again.
    void rearmFrames();

    const std::string& getPath() const { return path_; }
    Widget* getWidget() const { return widget_.get(); }
    const std::map<JTime, JAniFrame*>& getFrames() const { return frames_; }

private:
    std::string path_;
    WeakRef<Widget> widget_;
    std::map<JTime, JAniFrame*> frames_;
};
