#pragma once

#include <cstdint>

// Something with a 0xAARRGGBB colour.
class IColor {
public:
    virtual ~IColor() = default;
    virtual uint32_t getColor() const = 0;
    virtual void setColor(uint32_t color) = 0;
};
