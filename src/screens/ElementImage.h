#pragma once

#include "graphics/ElementBorderStyle.h"
#include "screens/BaseElementImage.h"
#include "types/ofPoint.h"
#include "types/ofRectangle.h"
#include "graphics/ImageRegion.h"
#include "ui/TextEngine.h"

#include <cstdint>
#include <string>

class ScalingFont;

// The widget that shows one element: its atlas picture framed by the border
// of its state, its localised name wrapped under it, a selection frame, the
// second picture of quest elements and, in the editions that have one, a
// substrate in the group's colour. Pictures and caption are copied from the
// element picture registry at every refresh; drawing scales them uniformly to
// the frame and looks nothing up but the element's style. Main thread only.
class ElementImage : public BaseElementImage {
public:
    // Each constructor refreshes, then sets the frame to the border's size.
    ElementImage(const std::string& elementName, const std::string& widgetName);
    explicit ElementImage(LogicElementInfo* element);
    ElementImage(LogicElementInfo* element, const std::string& widgetName);
    ~ElementImage() override;

    void draw() override;
    void refresh() override;
    void describe(std::string& out) const override;

    virtual ElementBorderStyle getBorderStyle() const { return borderStyle_; }
    // Only stored: the next refresh uses it (a record's own style wins there).
    virtual void setBorderStyle(ElementBorderStyle style) { borderStyle_ = style; }
    virtual bool isNameShown() const { return nameShown_; }
    // Only stored: the next refresh uses it.
    virtual void setNameShown(bool shown) { nameShown_ = shown; }
    virtual void drawCaption();
    // Keeps the name to one line `width` units wide, centred under the
    // picture (the falling-element board, whose tiles have a line of room
    // under their pictures): in the band the frame has under the picture, or
    // where the frame has none, as one line from where the name starts. A
    // name wider than the line is cut and ends with "...". 0 (the default)
    // wraps the name as everywhere. Only stored: the next refresh uses it.
    void setOneLineCaption(float width) { oneLineWidth_ = width; }
    float getOneLineCaption() const { return oneLineWidth_; }

    // What the last refresh worked out, for the screens and tests.
    const ofPoint& getPictureOffset() const { return pictureOffset_; }
    const ofRectangle& getCaptionRect() const { return captionRect_; }
    const std::string& getCaptionText() const { return captionText_; }
    // Where the lines of the name land, in the widget's own units (scaled to
    // its frame); false when no name is shown.
    bool getCaptionBlock(ofRectangle& block) const;
    uint32_t getCaptionColor() const { return captionColor_; }
    // 0 the caption font, 1 the smaller, 2 the smallest.
    int getCaptionFontLevel() const { return captionFontLevel_; }
    // The number of lines of the caption and the name of the font they are
    // drawn in ("" without a font).
    int getCaptionLineCount() const;
    std::string getCaptionFontName() const;
    // The dump fields of the caption's lines: " broken=N" when the wrap broke
    // N words where they have no break, " lines=N captionfont=NAME".
    std::string describeCaptionLines() const;
    bool isSubstrateShown() const { return substrateShown_; }
    const ImageRegion& getBorderRegion() const { return border_; }

private:
    // Places the caption under the picture and wraps its text.
    void layoutCaption(float bw, float bh, float pw, float ph);
    // The wrapped text of `source` in the font to the width; its height in
    // `height`. A word wider than the width is hyphenated between its
    // syllables.
    std::string wrapCaption(ScalingFont& font, const std::string& source, int width, int& height);
    // The wrap as it is, without hyphenation.
    std::string wrapCaptionPlain(ScalingFont& font, const std::string& source, int width, int& height);
    // `source` on one line in the font, cut to the width with "..." where it
    // is wider; its height (the font's line) in `height`.
    std::string cutCaption(ScalingFont& font, const std::string& source, int width, int& height);
    void drawRegion(const ImageRegion& region, float x, float y);
    // The font the caption level asks for, falling back to larger ones.
    ScalingFont* captionDrawFont() const;

    ImageRegion border_;
    ImageRegion picture_;
    ImageRegion shadow_;
    ImageRegion addition_;
    ImageRegion selection_;
    ImageRegion substrate_;
    ImageRegion overflow_;
    ofPoint pictureOffset_;
    ofRectangle captionRect_;
    uint32_t captionColor_ = 0xFF000000u;
    std::string captionText_;
    // The size of the caption's wrapped block and the breaks its wrap made
    // inside a word.
    int captionWidth_ = 0;
    int captionHeight_ = 0;
    int captionBrokenWords_ = 0;
    ElementBorderStyle borderStyle_ = ElementBorderStyle::Solid;
    int captionFontLevel_ = 0;
    bool substrateShown_ = false;
    bool nameShown_ = true;
    float oneLineWidth_ = 0.0f;

    // The inputs of the last caption wrap: a refresh that finds them unchanged
    // (a ghost element refreshes every frame) keeps the text and its runs.
    struct CaptionKey {
        std::string source;
        const ScalingFont* fonts[3] = {nullptr, nullptr, nullptr};
        ofRectangle rect;
        float oneLine = 0.0f;
        bool operator==(const CaptionKey& other) const;
    };
    CaptionKey captionKey_;
    bool captionKeyValid_ = false;
    // The caption laid out at its first draw after a change, then redrawn.
    TextRuns captionRuns_;
    bool captionRunsValid_ = false;
};
