#pragma once

#include "types/ofPoint.h"
#include "types/ofRectangle.h"
#include "ui/TextEngine.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class ScalingFont;

// The text widget (layout tag "Text"): a localised or literal text in a named
// font, with a text colour, an alignment code, a line height, word wrapping to
// its width, an optional drop shadow and the colour and image markup of the
// text engine. Without a height in the layout it sizes itself to its text. Its
// laid-out runs are cached: they are rebuilt after a new text or a layout
// change (size, font, line height, alignment), never after a colour or alpha
// change. Setting a colour sets the text colour; the widget's own colour keeps
// white and only its alpha changes, so the alpha applies to the text colour
// and again as the tint. Its dump line gives the text, the measured width of
// each line, where the block lands in the label and the breaks made inside
// words. Main thread only.
class Label : public Widget {
public:
    Label();
    explicit Label(const std::string& name);
    ~Label() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void draw() override;
    // Sets the text colour, not the widget colour.
    void setColor(uint32_t color) override;
    // fitToText; always reports a change.
    bool fitToChildren(bool visibleOnly) override;
    // Re-wraps the text and drops the cached runs.
    void arrangeChildren() override;
    void describe(std::string& out) const override;

    // A localisation key (`textIsId`) or a literal text; drops the cached runs
    // when either changes.
    virtual void setText(bool textIsId, const std::string& text);
    virtual uint32_t getTextColor() const { return textColor_; }
    // Localises and wraps the text to the width (0: the frame's width); with
    // `clearRuns` the cached runs are dropped.
    virtual void wrapText(bool clearRuns, float width);

    // The font registered under the font name, or null.
    ScalingFont* getFont() const;
    void setFont(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    const std::string& getText() const { return sourceText_; }
    bool isTextId() const { return textIsId_; }
    const std::string& getDisplayText() const { return displayText_; }
    const std::string& getWrappedText() const { return wrappedText_; }
    const ofRectangle& getTextBounds() const { return textBounds_; }
    // The widths of the wrapped lines and the breaks the wrap made inside words.
    const TextWrapMeasure& getWrapMeasure() const { return wrapMeasure_; }
    void setLineHeight(int lineHeight);
    int getLineHeight() const { return lineHeight_; }
    void setAlign(unsigned align);
    unsigned getAlign() const { return align_; }
    void setFormatEnabled(bool enabled) { noFormat_ = !enabled; }
    bool hasShadow() const { return hasShadow_; }
    // Sizes the label to its text: the text's height when larger, the widest
    // line's width when the label has none.
    bool fitToText();

    const TextRuns& getTextRuns() const { return textRuns_; }
    const TextRuns& getShadowRuns() const { return shadowRuns_; }
    // How many times the runs were laid out anew.
    unsigned getLayoutCount() const { return layoutCount_; }

private:
    // The colour with its alpha scaled by the label's alpha.
    uint32_t withLabelAlpha(uint32_t color) const;
    void clearRuns();

    bool hasShadow_ = false;
    ofPoint shadowOffset_{0.0f, 0.0f, 0.0f};
    uint32_t shadowColor_ = 0xFF000000u;
    TextRuns shadowRuns_;
    std::string fontName_;
    bool textIsId_ = false;
    std::string sourceText_;
    bool emptyIfMissing_ = false;
    unsigned align_ = 0x200;
    int lineHeight_ = 0;
    uint32_t textColor_ = 0xFFFFFFFFu;
    std::string displayText_;
    std::string wrappedText_;
    ofRectangle textBounds_;
    TextWrapMeasure wrapMeasure_;
    TextRuns textRuns_;
    bool noFormat_ = false;
    unsigned layoutCount_ = 0;
};
