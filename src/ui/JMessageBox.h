#pragma once

#include "animation/EffectorGroup.h"
#include "core/WeakRef.h"
#include "ui/BkgImage.h"
#include "ui/Dialog.h"
#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"
#include "ui/Label.h"

#include <map>
#include <string>

class JMessageBoxManager;
class PriceTag;

// The standard message box: a dialog built from a message-box layout file with
// a message, up to three answer buttons with captions, a close button, a
// "dismiss" button, an optional price under the message, and a dimming
// backdrop laid over the current screen while it is shown. The way it was
// closed is kept as a result code that the asker reads when the dialog queue
// reports it closed.
//
// The layout file names its parts: "message_field" holding the Text "message"
// and the PriceTag "price", the Texts "left_text", "middle_text" and
// "right_text", the Buttons "left", "middle", "right", "close" and "dismiss",
// and optionally a widget "black" that is stretched over the screen around
// the box. Parts of another class are ignored.
//
// Boxes taken from a JMessageBoxManager go back to it by themselves once they
// have disappeared (after the application's set-up has finished); a box made
// directly belongs to its maker.
class JMessageBox : public Dialog, public JButtonDelegate {
public:
    // Result codes.
    static constexpr int kResultNone = 0;
    static constexpr int kResultLeft = 1;
    static constexpr int kResultMiddle = 2;
    static constexpr int kResultRight = 3;
    // The close button, the back key or a close without animation.
    static constexpr int kResultClosed = 4;

    // Text kinds.
    static constexpr int kTextMessage = 0;
    static constexpr int kTextLeft = 1;
    static constexpr int kTextMiddle = 2;
    static constexpr int kTextRight = 3;

    // Button modes: 1 only "middle"; 2 "left" and "right"; 3 all three; any
    // other value leaves their visibility alone.
    static constexpr int kButtonsMiddle = 1;
    static constexpr int kButtonsLeftRight = 2;
    static constexpr int kButtonsAll = 3;

    // The layout file an empty name stands for, and the backdrop's picture.
    static inline const std::string kDefaultLayoutFile = "message_box/message_box.xml";
    static inline const std::string kBackdropImage = "message_box/semiblack.png";

    // The layout file is read when the box is first shown; empty means the
    // default one.
    explicit JMessageBox(const std::string& layoutFile);
    ~JMessageBox() override;

    // Finds its parts, lays the backdrop over the current screen and fades it
    // in; the result goes back to none.
    void willAppear() override;
    // Takes the backdrop away, then returns to the pool.
    void didDisappear() override;
    // The dialog, then the backdrop's fades.
    void update(JTime elapsed) override;
    // Buttons by mode, texts, price and the message's place in its field.
    void arrangeChildren() override;

    // Once per showing; the backdrop fades out with the dismiss animation.
    void dismiss() override;
    // Result "closed", then hidden at once.
    void hideImmediately() override;
    // The back key closes with result "closed".
    void backHook() override;

    // The box's own buttons answer and dismiss it; "dismiss" leaves the result
    // as it is; other buttons, and every tap after the first, change nothing.
    void buttonClicked(JButton* button) override;
    virtual void onButtonClicked(JButton* button);

    // A localisation key (any other text shows unchanged) for a kind, applied
    // at the next arrangement.
    void setText(int kind, const std::string& text);
    void setButtonMode(int mode);
    // The price under the message, a literal text; empty hides the price tag.
    // The icon returns to the price tag's default.
    void setPrice(const std::string& price);

    int getResult() const { return result_; }
    void setPool(JMessageBoxManager* pool) { pool_ = pool; }
    JMessageBoxManager* getPool() const { return pool_; }
    // The name the box was made with (possibly empty): its key in the pool.
    const std::string& getLayoutFile() const { return layoutFile_; }
    int getButtonMode() const { return buttonMode_; }
    const std::string& getPrice() const { return price_; }
    const std::map<int, std::string>& getTexts() const { return texts_; }
    const BkgImage& getBackdrop() const { return backdrop_; }

    // The widget's child of that name when it is a price tag; null otherwise.
    static PriceTag* findPriceTag(Widget* widget, const std::string& name, bool recursive);

protected:
    // The price tag's icon for the next arrangement; empty for its default.
    void setPriceIcon(const std::string& icon);

private:
    void findParts();
    void applyButtonMode();
    void applyTexts();
    void arrangePrice();
    void placeMessage();
    void releaseBackdropImage();

    int result_ = kResultNone;
    WeakRef<Widget> messageField_;
    WeakRef<Label> message_;
    WeakRef<PriceTag> priceTag_;
    WeakRef<Label> leftText_;
    WeakRef<Label> rightText_;
    WeakRef<Label> middleText_;
    WeakRef<JButton> left_;
    WeakRef<JButton> middle_;
    WeakRef<JButton> right_;
    WeakRef<JButton> close_;
    WeakRef<JButton> dismissButton_;
    int buttonMode_ = 0;
    std::string price_;
    std::string priceIcon_;
    std::map<int, std::string> texts_;
    BkgImage backdrop_;
    EffectorGroup backdropEffects_;
    JMessageBoxManager* pool_ = nullptr;
    std::string layoutFile_;
    // The image cache is owed one reference for the backdrop's picture.
    bool holdsBackdropImage_ = false;
};
