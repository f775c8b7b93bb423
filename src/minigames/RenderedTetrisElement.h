#pragma once

#include "graphics/graphic/RenderedImage.h"
#include "types/ofRectangle.h"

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
    // Keeps the name to one line of this width (the board's tiles, which
    // have a line of room under their pictures; `ElementImage::
    // setOneLineCaption`), also for an element set later; 0 wraps it.
    void setNameWidth(float width);
    // The element's name; empty without an entry.
    const std::string& getElementName() const;

    // The parts of the sprite a draw can be limited to: the sprites on their
    // way out (fading, dying) and the aim draw their tiles alone, so that no
    // name is drawn twice over a cell.
    enum class Part { Whole, Tile };
    // Draws the part at the sprite's place, as `draw` draws the whole.
    void drawPart(Part part);

    // Where the sprite draws its tile and its name, in the game's units: the
    // tile centred on the node's origin, at its scale (its turn left out);
    // the name as `ElementImage::getCaptionBlock` gives it, in the tile's
    // own units. False without a widget; `caption` empty (0 x 0) without a
    // name. `lines` is `ElementImage::describeCaptionLines`.
    bool getPlaces(ofRectangle& tile, ofRectangle& caption, std::string& lines) const;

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
    float nameWidth_ = 0.0f;
    Part part_ = Part::Whole;
};
