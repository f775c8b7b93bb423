#pragma once

#include "graphics/graphic/RenderedImage.h"

#include <string>

class ElementWidget;

namespace zo_directmatch {

struct MatchElement;

// A tile of the direct-match field: one element drawn by an element widget,
// centred on the node's origin.
class RenderedMatch2Element : public graphic::RenderedImage {
public:
    explicit RenderedMatch2Element(MatchElement* entry);
    ~RenderedMatch2Element() override;

    // Replaces the element; null leaves the tile without a picture (it then
    // draws nothing and measures 0 × 0).
    void setElement(MatchElement* entry);
    MatchElement* getElement() const { return entry_; }
    // The element's name; empty without an entry.
    const std::string& getElementName() const;

    int getWidth() const override;
    int getHeight() const override;
    void drawSelf() override;
    void update(float dt) override;

private:
    void makeWidget();

    MatchElement* entry_ = nullptr;
    ElementWidget* widget_ = nullptr;
};

} // namespace zo_directmatch
