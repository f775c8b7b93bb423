#pragma once

#include "graphics/ElementBorderStyle.h"
#include "graphics/ElementImageRecord.h"
#include "graphics/ElementStyleRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ImageManager;
class ScalingImage;

// The pictures of the elements (regions of atlas images, and second pictures)
// and the border styles drawn around them, read from the element image
// description ("elements/elements.xml") in the resolution folders. Main thread
// only. A name or style once registered is never replaced.
class ElementImagesManager2 {
public:
    ElementImagesManager2() = default;
    // Gives back every picture loading took from the image cache.
    virtual ~ElementImagesManager2();
    ElementImagesManager2(const ElementImagesManager2&) = delete;
    ElementImagesManager2& operator=(const ElementImagesManager2&) = delete;

    // `file` is relative to the resolution folders. A missing or broken file
    // registers no element and the built-in styles. May be called again: new
    // names and styles join, registered ones stay.
    void load(const std::string& file);
    bool isLoaded() const { return loaded_; }

    // Empty regions and a null image for a name that is not registered.
    ImageRegion getElementRegion(const std::string& name) const;
    ImageRegion getAdditionRegion(const std::string& name) const;
    ScalingImage* getElementImage(const std::string& name) const;
    // An empty region and 0xFF000000 for a style that is not registered.
    ImageRegion getStyleRegion(ElementBorderStyle style) const;
    uint32_t getStyleColor(ElementBorderStyle style) const;
    // The largest style image met while registering styles, design units.
    float getMaxBorderWidth() const { return maxBorderWidth_; }
    float getMaxBorderHeight() const { return maxBorderHeight_; }

    // The style of an element in the current game state: Ghost while it is a
    // ghost; otherwise Final or NoPair while the game's markings are on
    // (ServiceHooks::getElementMarks); else Solid.
    static ElementBorderStyle getElementStyle(bool ghost, bool hasPair, bool isFinal);
    // The caption under an element drawn with the style.
    static std::string getCaption(const std::string& name, ElementBorderStyle style);
    // The text of a key in the current localisation (the program's, else the
    // process-wide one); the key itself without a localisation.
    static std::string localizedText(const std::string& key);

private:
    ScalingImage* getAtlasImage(const std::string& path);
    // A picture held until destruction; null when the cache has none.
    ScalingImage* holdImage(const std::string& name);
    // One reference from the image cache; null when it has no such picture.
    ScalingImage* takeImage(const std::string& name);
    void registerStyle(ElementBorderStyle style, const std::string& imageFile, uint32_t captionColor);

    std::map<std::string, ElementImageRecord> elements_;
    std::map<std::string, ScalingImage*> atlases_;
    std::map<ElementBorderStyle, ElementStyleRecord> styles_;
    // Style and second pictures, one entry per reference taken.
    std::vector<std::string> held_;
    float maxBorderWidth_ = 0.0f;
    float maxBorderHeight_ = 0.0f;
    bool loaded_ = false;
    // The cache the pictures are held in.
    ImageManager* cache_ = nullptr;
};
