#pragma once

#include "core/WeakRef.h"
#include "types/ofPoint.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

// One widget a parallax controller moves: from `from` at progress 0 to `to`
// at progress 1, on the axes `mode` names ("x", "y" or both).
struct ParallaxItem {
    WeakRef<Widget> target;
    std::string path;
    ofPoint from;
    ofPoint to;
    std::string mode = "xy";
};

// Moves its items in step with a scrolling source (layout tag
// "ParallaxController"): every update it reads the source's progress and
// places each item between its two positions. The source is any widget that
// is an `IParallaxSource`. Targets and the source are found by widget path at
// appearance; missing ones (never found, or destroyed since) are looked up
// again at the next appearance. Draws nothing. Main thread only.
class ParallaxController : public Widget {
public:
    ParallaxController();
    explicit ParallaxController(const std::string& name);
    ~ParallaxController() override;

    // "Item" children (path, from_x, from_y, to_x, to_y, mode) and "Source"
    // children (path; the last one wins).
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void update(JTime elapsed) override;

    void resolveTargets();
    const std::vector<ParallaxItem>& getItems() const { return items_; }
    std::vector<ParallaxItem>& getItems() { return items_; }
    void setSourcePath(const std::string& path)
    {
        sourcePath_ = path;
        source_.reset();
    }
    Widget* getSource() const { return source_.get(); }

private:
    WeakRef<Widget> source_;
    std::string sourcePath_;
    std::vector<ParallaxItem> items_;
};
