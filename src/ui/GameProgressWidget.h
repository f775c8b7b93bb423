#pragma once

#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>

class Label;
struct PackageReading;

// Shows how far a package ("game") has been played, as a percentage in its
// descendant label "value", whenever its screen appears. It is hidden for a
// locked package and, unless "hide" is 0, for a completed one. The package is
// looked up at each appearance and not kept.
class GameProgressWidget : public Widget {
public:
    GameProgressWidget();
    ~GameProgressWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;

    // done × (100 / total) in single precision, truncated; 0 for no total.
    static int percentOf(unsigned done, unsigned total);

    const std::string& getGameName() const { return gameName_; }
    bool isHideWhenCompleted() const { return hideWhenCompleted_; }

private:
    void refresh(const PackageReading* package);

    WeakRef<Label> valueLabel_;
    std::string gameName_;
    bool hideWhenCompleted_ = true;
};
