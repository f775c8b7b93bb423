#pragma once

#include "animation/EffectorGroup.h"
#include "core/WeakRef.h"
#include "resources/QuoteEntry.h"
#include "ui/Widget.h"

#include <set>
#include <string>
#include <vector>

class Json;
class Label;

// The quote panel of the reaction result screen (layout tag "Quote"): the
// message written for the combined pair, or else a quote about one of the
// results, in the descendant labels "quote_text" and "quote_author". The text
// switches to the font "font" when the block is taller than the descendant
// "quote_container" in "medium"; the block is centred, and both labels fade in
// one after the other while they sway slowly sideways.
class QuoteWidget : public Widget {
public:
    QuoteWidget();
    ~QuoteWidget() override;

    // Keeps its children as they are: the quote stays until the next one.
    void willDisappear() override {}
    void update(JTime elapsed) override;
    // The sway of the quote and its author.
    void addMotions(WidgetMotions& motions) const override;

    // The record's "sources" (element names, joined without separator, as the
    // one message key) and the result names (quote keys); shows a quote at once.
    void setSources(const Json& record, const std::set<std::string>& results);

    const QuoteEntry& getCurrentEntry() const { return currentEntry_; }
    const std::vector<std::string>& getSourceKeys() const { return sourceKeys_; }
    const std::vector<std::string>& getResultKeys() const { return resultKeys_; }
    float getBlockHeight() const { return blockHeight_; }

private:
    void showQuote();
    void applyFonts();
    void fillTexts();
    void placeTexts(bool animate);
    void startAppearAnimation(Label& label, double delaySeconds, double durationSeconds);

    float textWidth_ = 0.0f;
    float blockHeight_ = 0.0f;
    float authorWidth_ = 0.0f;
    std::vector<std::string> resultKeys_;
    std::vector<std::string> sourceKeys_;
    WeakRef<Label> quoteLabel_;
    WeakRef<Label> authorLabel_;
    QuoteEntry currentEntry_;
    EffectorGroup appearEffects_;
};
