#pragma once

#include "modes/ArtifactsLayout.h"

// The tablet artifacts screen (layout class "ArtifactsLandscapeLayout"): list
// elements are dragged onto the slots or tapped into the first empty one; a
// used hint turns the pane controller "left" back to the list.
class ArtifactsLandscapeLayout : public ArtifactsLayout {
public:
    ArtifactsLandscapeLayout();
    ~ArtifactsLandscapeLayout() override;

    void willAppear() override;
    bool onEvent(const Event& event) override;
    void elementTouchDown(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchUp(BaseElementImage* picture, const ofPoint& point) override;

protected:
    ElementImage* makeSlotDragCopy(BaseElementImage* image) override;
};
