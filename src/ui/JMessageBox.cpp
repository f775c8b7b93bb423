/*
 * Takes a message box from its layout to an answer. The setters only store values and mark the
 * layout dirty; arrangeChildren later applies them to the parts that willAppear found. A click on
 * one of the box's buttons records the result and starts the dismissal, and didDisappear clears
 * the backdrop and hands a pooled box back. The parts are weak links checked before use, so a
 * layout may leave some out.
 */
#include "ui/JMessageBox.h"

#include "graphics/ScalingFont.h"
#include "ui/DialogBackdrop.h"
#include "ui/PriceTag.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <utility>

namespace {

template <class T>
T* messageBoxFindPart(Widget* widget, const std::string& name)
{
    // A child of another class gives null here, just as a missing one does.
    return dynamic_cast<T*>(widget->findChild(name, true));
}

} // namespace

JMessageBox::JMessageBox(const std::string& layoutFile) : layoutFile_(layoutFile)
{
    setXmlFile(layoutFile.empty() ? kDefaultLayoutFile : layoutFile);
}

JMessageBox::~JMessageBox()
{
    endLiveness();
    backdropEffects_.clear();
    // The backdrop is a member but hangs under another widget while shown, so it must leave that
    // parent before it is destroyed with the box.
    backdrop_.detachFromParent();
    releaseBackdropImage();
}

PriceTag* JMessageBox::findPriceTag(Widget* widget, const std::string& name, bool recursive)
{
    return widget != nullptr ? dynamic_cast<PriceTag*>(widget->findChild(name, recursive)) : nullptr;
}

void JMessageBox::setText(int kind, const std::string& text)
{
    texts_[kind] = text;
    setLayoutDirty();
}

void JMessageBox::setButtonMode(int mode)
{
    buttonMode_ = mode;
    setLayoutDirty();
}

void JMessageBox::setPrice(const std::string& price)
{
    price_ = price;
    // Because the icon is cleared here, setPriceIcon has to be called after setPrice to have an
    // effect.
    priceIcon_.clear();
    setLayoutDirty();
}

void JMessageBox::setPriceIcon(const std::string& icon)
{
    priceIcon_ = icon;
    setLayoutDirty();
}

// ------------------------------------------------------------------ showing

void JMessageBox::findParts()
{
    if (Widget* field = findChild("message_field", true)) {
        messageField_.reset(field);
        message_.reset(messageBoxFindPart<Label>(field, "message"));
        priceTag_.reset(findPriceTag(field, "price", true));
    }
    leftText_.reset(messageBoxFindPart<Label>(this, "left_text"));
    rightText_.reset(messageBoxFindPart<Label>(this, "right_text"));
    middleText_.reset(messageBoxFindPart<Label>(this, "middle_text"));
    left_.reset(messageBoxFindPart<JButton>(this, "left"));
    right_.reset(messageBoxFindPart<JButton>(this, "right"));
    middle_.reset(messageBoxFindPart<JButton>(this, "middle"));
    close_.reset(messageBoxFindPart<JButton>(this, "close"));
    dismissButton_.reset(messageBoxFindPart<JButton>(this, "dismiss"));
    // Without this the clicks of these buttons would not arrive in buttonClicked. Buttons the
    // layout does not have are skipped.
    for (const WeakRef<JButton>* button : {&left_, &right_, &middle_, &close_, &dismissButton_}) {
        if (JButton* found = button->get())
            found->setDelegate(this);
    }
}

void JMessageBox::willAppear()
{
    Dialog::willAppear();
    findParts();
    // Texts and buttons are placed now: the box is drawn in the frame it
    // appears, before its first update, and a pooled box must not show its
    // last message meanwhile.
    arrangeChildren();
    setLayoutDirty();

    // The backdrop dims the current screen under the box.
    releaseBackdropImage();
    DialogBackdrop::lay(backdrop_, backdropEffects_, holdsBackdropImage_);
    // A box shown again must not offer the answer of its previous showing.
    result_ = kResultNone;
}

void JMessageBox::releaseBackdropImage()
{
    DialogBackdrop::releaseImage(holdsBackdropImage_);
}

void JMessageBox::didDisappear()
{
    releaseBackdropImage();
    backdrop_.setImage(nullptr);
    backdrop_.detachFromParent();
    Dialog::didDisappear();
    WidgetServices* services = WidgetServices::instance();
    // The return comes last, when the backdrop is already gone and the base class has finished,
    // because the pool may hand the box out again. A box without a pool stays with its maker.
    if (services != nullptr && services->isSetupComplete() && pool_ != nullptr)
        pool_->release(this);
}

void JMessageBox::update(JTime elapsed)
{
    Dialog::update(elapsed);
    backdropEffects_.update(elapsed);
}

// ------------------------------------------------------------------ closing

void JMessageBox::dismiss()
{
    // A repeated call would otherwise start the backdrop's fade again.
    if (isDismissing() || isDismissed())
        return;
    Dialog::dismiss();
    DialogBackdrop::fadeOut(backdrop_, backdropEffects_);
}

void JMessageBox::hideImmediately()
{
    // Set before the base class hides the box, so whoever is told during the hiding already reads
    // "closed".
    result_ = kResultClosed;
    Dialog::hideImmediately();
}

void JMessageBox::backHook()
{
    result_ = kResultClosed;
}

void JMessageBox::buttonClicked(JButton* button)
{
    onButtonClicked(button);
}

void JMessageBox::onButtonClicked(JButton* button)
{
    // A box without a dismiss animation stays up until the next update of its
    // queue: a second tap must not change the answer either.
    if (button == nullptr || isDismissing() || isDismissed())
        return;
    // The null check above matters here: a part missing from the layout yields null and would
    // otherwise match a null button. The "dismiss" button passes through the whole chain without
    // setting a result, while an unknown button returns before the box is dismissed.
    if (button == left_.get())
        result_ = kResultLeft;
    else if (button == right_.get())
        result_ = kResultRight;
    else if (button == middle_.get())
        result_ = kResultMiddle;
    else if (button == close_.get())
        result_ = kResultClosed;
    else if (button != dismissButton_.get())
        return;
    dismiss();
}

// ------------------------------------------------------------------ arrangement

void JMessageBox::applyButtonMode()
{
    bool showLeft = false;
    bool showMiddle = false;
    bool showRight = false;
    switch (buttonMode_) {
    case kButtonsMiddle:
        showMiddle = true;
        break;
    case kButtonsLeftRight:
        showLeft = showRight = true;
        break;
    case kButtonsAll:
        showLeft = showMiddle = showRight = true;
        break;
    default:
        return;
    }
    // Only the answer buttons follow the mode; "close" and "dismiss" keep the visibility they
    // have.
    const std::pair<const WeakRef<JButton>*, bool> answers[] = {
        {&left_, showLeft}, {&middle_, showMiddle}, {&right_, showRight}};
    for (const auto& [answer, shown] : answers) {
        if (JButton* button = answer->get())
            button->setVisible(shown);
    }
}

void JMessageBox::applyTexts()
{
    // A kind that was never set keeps whatever text its label already has, and an unknown kind
    // finds no label and is skipped.
    for (const auto& [kind, text] : texts_) {
        Label* label = nullptr;
        switch (kind) {
        case kTextMessage:
            label = message_.get();
            break;
        case kTextLeft:
            label = leftText_.get();
            break;
        case kTextMiddle:
            label = middleText_.get();
            break;
        case kTextRight:
            label = rightText_.get();
            break;
        default:
            break;
        }
        if (label != nullptr)
            label->setText(true, text);
    }
}

void JMessageBox::arrangePrice()
{
    PriceTag* tag = priceTag_.get();
    if (tag == nullptr)
        return;
    if (price_.empty()) {
        tag->setVisible(false);
        return;
    }
    // The width starts again from zero and the height from the layout, so the size fitted to an
    // earlier price is not carried over. Text and icon are set before fitToChildren because the
    // fit depends on them.
    tag->setSize(ofRectangle(0.0f, 0.0f, 0.0f, tag->getXmlFrame().height));
    tag->setText(false, price_);
    tag->setIcon(priceIcon_);
    tag->fitToChildren(false);
    tag->setVisible(true);
}

void JMessageBox::placeMessage()
{
    Widget* field = messageField_.get();
    Label* message = message_.get();
    if (field == nullptr || message == nullptr)
        return;
    ofRectangle frame = message->getFrame();
    // Only the width is kept; the height restarts at zero so that the previous message's height
    // does not linger in the fit.
    message->setFrame(ofRectangle(frame.x, frame.y, frame.width, 0.0f));
    message->fitToText();

    PriceTag* tag = priceTag_.get();
    const float h = message->getFrame().height;
    float p = tag != nullptr ? tag->getFrame().height : 0.0f;
    ScalingFont* font = message->getFont();
    const float fontLine = font != nullptr ? font->getLineHeight() : 0.0f;
    float g = std::max(fontLine, static_cast<float>(message->getLineHeight()));
    if (tag != nullptr && !tag->getText().empty() && tag->isVisible()) {
        // Too little room: the gap above the price shrinks to half a line.
        if (g + p + h > field->getBounds().height)
            g = fontLine / 2.0f;
    } else {
        // A hidden or empty price takes no room, so the message is centred alone: 60 high in a
        // field of 200, it sits at 70.
        g = 0.0f;
        p = 0.0f;
    }
    const ofRectangle fieldFrame = field->getFrame();
    // A block taller than the field gives a negative y, so it sticks out equally above and below.
    const float y = (fieldFrame.height - (g + p + h)) / 2.0f;
    message->setPosition(frame.x, y);
    if (tag != nullptr)
        tag->setPosition((fieldFrame.width - tag->getFrame().width) / 2.0f, y + g + h);
}

void JMessageBox::arrangeChildren()
{
    Widget::arrangeChildren();
    // The order matters: placeMessage measures the message and the price tag, so the texts must be
    // set and the tag fitted, shown or hidden before it runs.
    applyButtonMode();
    applyTexts();
    arrangePrice();
    placeMessage();
    DialogBackdrop::stretchBlack(*this);
}
