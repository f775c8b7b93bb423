#pragma once

#include "animation/ActionTarget.h"
#include "ui/JImage.h"

#include <vector>

// Steps an animated image through a list of its frame numbers over the
// duration ("EfxAniImg"); each number is shown for an equal share of the time,
// the last one when the eased value reaches 1. Ends when its local time
// reaches its duration.
class ActionAniImage : public ActionTarget<JImage> {
public:
    ActionAniImage();
    ~ActionAniImage() override;

    void apply(float value) override;
    // EffectorWidget::load; then the frame numbers of the "Frame" children
    // ("idx", default 0), in document order, replace the list.
    bool load(const TiXmlElement* element) override;

    // The frame number for an eased value: the entry at (count − 1) · value,
    // truncated toward zero. An eased value outside [0, 1] (easings that
    // overshoot) is held to the first or last entry. −1 without entries.
    int frameAt(float value) const;

    const std::vector<int>& getFrames() const { return frames_; }

protected:
    // Shows frame `frame` of the image when it is an animated image; an image
    // of another kind is left as it is.
    virtual void showFrame(JImage& image, int frame);

private:
    std::vector<int> frames_;
};
