/*
 * Picks a quote for a reaction and lays it out as a centred block of two fading labels. setSources
 * stores the keys and calls showQuote, which finds the labels, chooses an entry, then runs
 * applyFonts and placeTexts in that order. fillTexts measures the widths and block height that
 * placeTexts needs, so text or font changes must go through it first. update drives the effects
 * that placeTexts started.
 */
#include "ui/QuoteWidget.h"

#include "animation/Easing.h"
#include "animation/EffectorWidgetAlpha.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "core/Json.h"
#include "resources/QuoteManager.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <algorithm>

QuoteWidget::QuoteWidget() = default;

QuoteWidget::~QuoteWidget()
{
    endLiveness();
    appearEffects_.clear();
}

void QuoteWidget::addMotions(WidgetMotions& motions) const
{
    appearEffects_.addMotions(motions, false);
}

void QuoteWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    appearEffects_.update(elapsed);
}

void QuoteWidget::setSources(const Json& record, const std::set<std::string>& results)
{
    // Only read: the document's accessors are not const.
    JsonNode sources = const_cast<Json&>(record).get("sources");
    std::string key;
    if (sources.isArray()) {
        for (int i = 0; i < sources.childCount(); ++i)
            key += sources.at(i).asString();
    }
    // One joined key is stored: sources "H" and "O" become "HO". A record without an array still
    // yields one key, an empty one.
    sourceKeys_.assign(1, key);
    resultKeys_.assign(results.begin(), results.end());
    showQuote();
}

void QuoteWidget::showQuote()
{
    quoteLabel_.reset(dynamic_cast<Label*>(findChild("quote_text", true)));
    authorLabel_.reset(dynamic_cast<Label*>(findChild("quote_author", true)));
    if (!quoteLabel_ || !authorLabel_)
        return;
    WidgetServices* services = WidgetServices::instance();
    QuoteManager* quotes = services != nullptr ? services->getQuoteManager() : nullptr;
    // Clears the previous quote, so without a manager the labels are filled from an empty entry.
    currentEntry_ = QuoteEntry();
    if (quotes != nullptr) {
        currentEntry_ = quotes->getRandomForKeys(sourceKeys_);
        if (currentEntry_.isEmpty())
            currentEntry_ = quotes->getRandomForKeys(resultKeys_);
    }
    applyFonts();
    placeTexts(true);
}

void QuoteWidget::applyFonts()
{
    textWidth_ = 0.0f;
    authorWidth_ = 0.0f;
    quoteLabel_->setFont("medium");
    fillTexts();
    // blockHeight_ comes from the fillTexts call above; after a font change the texts must be
    // measured again.
    Widget* container = findChild("quote_container", true);
    if (container != nullptr && blockHeight_ > container->getFrame().height) {
        quoteLabel_->setFont("font");
        fillTexts();
    }
}

void QuoteWidget::fillTexts()
{
    Label* quotePtr = quoteLabel_.get();
    Label* authorPtr = authorLabel_.get();
    if (quotePtr == nullptr || authorPtr == nullptr)
        return;
    Label& quote = *quotePtr;
    Label& author = *authorPtr;
    quote.setText(false, currentEntry_.getText());
    // Starts from the layout frame because an earlier fit and placeTexts have changed the current
    // one.
    quote.setFrame(quote.getXmlFrame());
    quote.fitToText();
    textWidth_ = quote.getFrame().width;
    blockHeight_ = quote.getFrame().height;

    author.setText(false, currentEntry_.getAuthor());
    ofRectangle xml = author.getXmlFrame();
    author.setFrame(xml);
    author.fitToText();
    ofRectangle frame = author.getFrame();
    frame.x = xml.x;
    frame.y = xml.y + quote.getFrame().height;
    author.setFrame(frame);
    authorWidth_ = frame.width;
    // Counts the author's height plus a gap of half of it, the same gap placeTexts leaves. Quote
    // 60 and author 20 make 90; in a container of 150 the offset is 30 and the author starts at
    // 100.
    blockHeight_ += 1.5f * frame.height;
}

void QuoteWidget::placeTexts(bool animate)
{
    appearEffects_.clear();
    float width = std::max(textWidth_, authorWidth_);
    Widget* container = findChild("quote_container", true);
    Label* quote = quoteLabel_.get();
    Label* author = authorLabel_.get();
    float offset = container != nullptr ? (container->getFrame().height - blockHeight_) / 2.0f : 0.0f;
    if (quote != nullptr) {
        ofRectangle frame = quote->getFrame();
        // Widens the label about its own centre: x 10 and width 80 become x 0 and width 100 when
        // the common width is 100.
        frame.x += (frame.width - width) / 2.0f;
        frame.width = width;
        if (container != nullptr)
            frame.y = offset;
        quote->setFrame(frame);
        // The author's fade starts 0.1 s after the quote's, and both last 0.5 s.
        if (animate)
            startAppearAnimation(*quote, 0.5, 0.5);
    }
    if (author != nullptr) {
        ofRectangle frame = author->getFrame();
        frame.x += (frame.width - width) / 2.0f;
        frame.width = width;
        if (container != nullptr && quote != nullptr)
            frame.y = frame.height / 2.0f + quote->getFrame().height + offset;
        author->setFrame(frame);
        if (animate)
            startAppearAnimation(*author, 0.6, 0.5);
    }
}

void QuoteWidget::startAppearAnimation(Label& label, double delaySeconds, double durationSeconds)
{
    auto* fade = new EffectorWidgetAlpha(&label, delaySeconds, durationSeconds, 0.0f, 1.0f);
    fade->setModifier(&easeSinDiminish);
    appearEffects_.add(fade, true);
    appearEffects_.add(new EffectorWidgetMoveSin(&label, ofPoint(0.15f, 0.0f, 0.0f), ofPoint(-15.0f, 0.0f, 0.0f),
                                                 ofPoint(0.0f, 0.0f, 0.0f)),
                       true);
    // Invisible until the fade begins.
    label.setAlpha(0.0f);
}
