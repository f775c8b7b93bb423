#pragma once

#include "types/ofRectangle.h"

// The two mirroring flags of a picture.
class Flip {
public:
    virtual ~Flip() = default;

    virtual bool getFlipX() const { return flipX_; }
    virtual bool getFlipY() const { return flipY_; }
    virtual void setFlip(bool x, bool y)
    {
        flipX_ = x;
        flipY_ = y;
    }
    virtual void setFlipX(bool x) { flipX_ = x; }
    virtual void setFlipY(bool y) { flipY_ = y; }

private:
    bool flipX_ = false;
    bool flipY_ = false;
};

// The rectangle with its extent negated along each flipped axis (its origin
// moved to the far edge), so that drawing it mirrors the picture in place.
// Unchanged without flags or for a null Flip.
ofRectangle flipRect(const Flip* flip, const ofRectangle& rect);
