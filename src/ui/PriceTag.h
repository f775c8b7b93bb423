#pragma once

#include "core/JTime.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"
#include "ui/TextEngine.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

// An amount next to the symbol of its good (layout tag "PriceTag"): a short
// text with an icon beside it, by default the mana lightning. The text is not
// a child: a Label member keeps its attributes and measures it, and the tag
// draws it itself under the icon, which is its only child (so fitting the tag
// to its children takes the icon alone). The icon is one text line high and
// keeps its aspect; the alignment of the text places both. Main thread only.
class PriceTag : public Widget {
public:
    static inline const std::string kDefaultIcon = "shop/lightning.png";

    PriceTag();
    explicit PriceTag(const std::string& name);
    ~PriceTag() override;

    // The common attributes, then "font", "color" (the text colour; the tag's
    // own colour stays opaque white), "lineHeight", "align", "text" (a
    // localisation key), "space" (extra gap before the text) and "price_icon".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // The text, then the icon over it.
    void draw() override;
    // Takes the icon's picture from the image cache (a preload only queues it).
    void loadResources(bool async) override;
    // Gives the picture back; the icon returns to the lightning.
    void unloadResources() override;
    // Places the icon and the text by the alignment; nothing moves while the
    // icon has no picture.
    void arrangeChildren() override;
    // Arranges again once the text's font has arrived, when the last
    // arrangement measured the text without it (a screen shown before the
    // fonts at start-up).
    void update(JTime elapsed) override;
    // The dump line adds the shown text.
    void describe(std::string& out) const override;

    // A localisation key (`isTextId`) or a literal text.
    virtual void setText(bool isTextId, const std::string& text);

    const std::string& getText() const { return label_.getText(); }
    // Another icon; empty means the lightning. While resources are loaded the
    // picture changes at once, otherwise with the next load.
    void setIcon(const std::string& path);
    const std::string& getIconPath() const { return iconPath_; }
    // One text line high, keeping the picture's aspect; 0 without a picture.
    float getIconWidth() const;
    // The label's line height, else its font's; 0 without either.
    float getTextLineHeight() const;

    const Label& getLabel() const { return label_; }
    Label& getLabel() { return label_; }
    const JImage& getIcon() const { return icon_; }
    const ofPoint& getTextOffset() const { return textOffset_; }
    const ofPoint& getIconOffset() const { return iconOffset_; }
    float getSpace() const { return space_; }
    bool areResourcesLoaded() const { return resourcesLoaded_; }

private:
    // Gives back the picture the icon holds from the cache, if any.
    void releaseIconImage();
    void acquireIconImage();

    ofPoint textOffset_{0.0f, 0.0f, 0.0f};
    ofPoint iconOffset_{0.0f, 0.0f, 0.0f};
    float space_ = 0.0f;
    std::string iconPath_ = kDefaultIcon;
    Label label_{"price"};
    JImage icon_{"tag"};
    bool resourcesLoaded_ = false;
    // The cache gave the icon its picture and is owed one reference for it.
    bool holdsIcon_ = false;
    // The last arrangement found no font to measure the text with.
    bool arrangedWithoutFont_ = false;
    // The text's size as measured by the last arrangement.
    float textWidth_ = 0.0f;
    float textHeight_ = 0.0f;
    // The text runs last laid out, and what they were laid out from.
    TextRuns runs_;
    std::string runsText_;
    ScalingFont* runsFont_ = nullptr;
    uint32_t runsColor_ = 0;
    int runsLineHeight_ = 0;
    unsigned runsAlign_ = 0;
    ofRectangle runsRect_;
};
