#pragma once

#include "ui/Flip.h"
#include "graphics/ImageRegion.h"
#include "ui/Widget.h"

#include <string>

class ImageManager;
class ScalingImage;

// The image widget (layout tag "Image"): a source rectangle of a picture from
// the image cache, stretched to the bounds or fitted or filled into them,
// optionally mirrored. A picture named by "image" is taken from the cache when
// the widget is about to appear and given back when it has disappeared; a
// picture set by code is the caller's.
class JImage : public Widget, public Flip {
public:
    static constexpr int kContentStretch = 0;
    static constexpr int kContentAspectFill = 1;
    static constexpr int kContentAspectFit = 2;

    JImage();
    explicit JImage(const std::string& name);
    ~JImage() override;

    // The whole picture, then the size rule.
    virtual void setImage(ScalingImage* image);
    virtual ScalingImage* getImage() const { return region_.getImage(); }
    // No picture and an empty rectangle; the size stays.
    virtual void clearImage();
    // With the automatic size (or `force`), the frame takes the region's size,
    // or the XML frame when one was given.
    virtual void updateSize(bool force);

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void draw() override;
    bool fitToChildren(bool visibleOnly) override;
    void loadResources(bool async) override;
    void unloadResources() override;
    void arrangeChildren() override;
    void describe(std::string& out) const override;

    void setAutoSize(bool autoSize);
    bool isAutoSize() const { return autoSize_; }
    void setImageRegion(const ImageRegion& region);
    const ImageRegion& getImageRegion() const { return region_; }
    const std::string& getImageName() const { return imageName_; }
    // Only the name: the picture is taken by the next loadResources.
    void setImageName(const std::string& name) { imageName_ = name; }
    int getContentMode() const { return contentMode_; }
    void setContentMode(int mode) { contentMode_ = mode; }
    int getPriority() const { return priority_; }

    // Where a source of `source`'s extent is drawn in the widget: the bounds
    // when stretching, else scaled to fit or fill and centred in the frame.
    static ofRectangle contentDestination(int contentMode, const ofRectangle& bounds, const ofRectangle& frame,
                                          const ofRectangle& source);

protected:
    // The running application's image cache; null without one.
    static ImageManager* imageCache();
    // Draws a source part of the picture into a destination in local units.
    void drawImagePart(const ofRectangle& destination, const ofRectangle& source);

private:
    std::string imageName_;
    bool autoSize_ = false;
    ImageRegion region_;
    int priority_ = 0;
    int contentMode_ = kContentStretch;
    // The picture of imageName_ was taken from the cache and is owed back.
    bool holdsCachedImage_ = false;
    // A picture that could not be had was reported once.
    bool missingReported_ = false;
};
