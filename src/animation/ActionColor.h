#pragma once

#include "animation/ActionTarget.h"
#include "ui/IColor.h"

#include <cstdint>

// Tints the target from one 0xAARRGGBB colour to another ("EfxColor"); the
// widget colour multiplies its whole subtree, so a fade of the alpha fades the
// subtree. Once its local time reaches its duration the exact end colour is
// set and it ends.
class ActionColor : public ActionTarget<IColor> {
public:
    // Both colours 0.
    ActionColor();
    ~ActionColor() override;

    void apply(float value) override;
    // EffectorWidget::load; "from" and "to" in hexadecimal (0xFFFFFFFF when
    // missing or not completely hexadecimal, 0 when empty). Always true.
    bool load(const TiXmlElement* element) override;

    void setFrom(uint32_t colour) { from_ = colour; }
    void setTo(uint32_t colour) { to_ = colour; }
    uint32_t getFrom() const { return from_; }
    uint32_t getTo() const { return to_; }

private:
    uint32_t from_ = 0;
    uint32_t to_ = 0;
};
