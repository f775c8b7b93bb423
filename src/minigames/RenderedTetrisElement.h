#pragma once

#include "graphics/graphic/RenderedImage.h"

#include <map>
#include <string>

struct ElementEntry;
class ElementWidget;

// A board sprite of the falling-element game: one element drawn by an element
// widget, centred on the node's origin. Keeps the rules' flags, a busy time
// counted down and named timers counted up by its update.
class RenderedTetrisElement : public graphic::RenderedImage {
public:
    static constexpr int kFalling = 1;
    static constexpr int kReplaced = 2;
    // The property holding the sprite's level as text (absent: level 1).
    static constexpr int32_t kLevelProperty = 100;

    explicit RenderedTetrisElement(ElementEntry* entry);
    ~RenderedTetrisElement() override;

    // Replaces the element; null leaves the sprite without a picture (it then
    // draws nothing and measures 0 × 0).
    void setEntry(ElementEntry* entry);
    ElementEntry* getEntry() const { return entry_; }
    // The element's name; empty without an entry.
    const std::string& getElementName() const;

    // The parts of the sprite a draw can be limited to: the board draws every
    // tile first and every name after them, so that a tile below never covers
    // the name hanging under the one above it.
    enum class Part { Whole, Tile, Name };
    // Draws the part at the sprite's place, as `draw` draws the whole.
    void drawPart(Part part);

    int getWidth() const override;
    int getHeight() const override;
    void drawSelf() override;
    void update(float dt) override;
    virtual void completeEffectors();

    bool isFalling() const { return (flags & kFalling) != 0; }
    bool isReplaced() const { return (flags & kReplaced) != 0; }
    void setFalling(bool on) { flags = on ? (flags | kFalling) : (flags & ~kFalling); }
    void setReplaced(bool on) { flags = on ? (flags | kReplaced) : (flags & ~kReplaced); }
    bool isBusy() const { return busyTime > 0.0f; }
    // The level kept in the properties; `fallback` when absent.
    int getLevel(int fallback) const;
    void setLevel(int level);

    int flags = 0;
    float busyTime = 0.0f;
    std::map<std::string, float> timers;

private:
    void makeWidget();

    ElementEntry* entry_ = nullptr;
    ElementWidget* widget_ = nullptr;
    Part part_ = Part::Whole;
};
