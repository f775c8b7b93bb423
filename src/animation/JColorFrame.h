/*
 * Holds one colour that apply sets outright or blends toward the following keyframe's.
 */
#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"

#include <cstdint>

class TiXmlElement;
class Widget;

// "ColorFrame": a colour 0xAARRGGBB ("color", hexadecimal).
class JColorFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    // Nothing to re-arm: apply keeps no record of having run.
    void rearm() override {}
    uint32_t getColor() const { return color_; }

private:
    uint32_t color_ = 0xFFFFFFFFu;
};
