#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "types/ofRectangle.h"
#include "ui/JImage.h"
#include "ui/ProgressBar.h"
#include "ui/Widget.h"

#include <string>

// A bar (layout tag "ProgressBarWidget") made of two image children: the bar
// shows the filled share, cut from the edge it grows from, and the background
// the empty share, cut from the far edge. The children ("bar" and "bkg", or the
// names in the properties of those keys), the direction ("dir") and the first
// value ("val") are taken at the first appearance ("needInit"); every cut
// starts again from the children as they were then. The event named by
// "event" carries new bounds and values as JSON {"min", "max", "val"}.
class ProgressBarWidget : public Widget, public ProgressBar, public EventListener {
public:
    static constexpr int kNorth = 0;
    static constexpr int kEast = 1;
    static constexpr int kSouth = 2;
    static constexpr int kWest = 3;

    ProgressBarWidget();
    ~ProgressBarWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    // Both parts get their saved picture rectangle and frame back.
    void resetCrops();

    // The direction of a "dir" text: only its first letter counts.
    static int parseDirection(const std::string& text);
    int getDirection() const { return direction_; }
    const std::string& getEventName() const { return eventName_; }

protected:
    void onValueChanged() override;

private:
    struct Part {
        WeakRef<JImage> image;
        ofRectangle savedRect;
        ofRectangle savedFrame;
    };
    void takePart(Part& part, const std::string& childName);
    static void cutPart(Part& part, int direction, double share);

    Part background_;
    Part bar_;
    int direction_ = kEast;
    std::string eventName_;
};
