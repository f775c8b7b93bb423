#pragma once

// Something that can be chosen and tapped by code (keyboard and script access).
class Selector {
public:
    virtual ~Selector() = default;
    virtual bool isSelectable() const = 0;
    virtual bool isSelected() const = 0;
    virtual void performTap() = 0;
};
