#pragma once

#include "core/CommandHandler.h"
#include "core/WeakRef.h"
#include "ui/DialogLayoutDelegate.h"
#include "ui/DialogManager.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

// One screen: the root widget of a screen's tree, sized to the design screen,
// registered by name in the LayoutManager and shown by the screen switcher.
// Dialogs attached to it take every touch before the screen's own children;
// it advances a dialog queue of its own, holds a parameter handed to it by
// whoever switches to it, and reacts to the back key. While it is the current
// screen it is the command handler "cur_layout"; it leaves that name when
// destroyed.
class Layout : public Widget, public CommandHandler, public DialogLayoutDelegate {
public:
    // The z order of attached dialogs.
    static constexpr int kDialogZ = 2001;
    // The command handler name of the current screen.
    static const std::string kHandlerName;

    Layout();
    ~Layout() override;

    // Starts again from the full design screen, then reads the element.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // The hooks of the tree, with the screen's place between them remembered.
    void willAppear() override;
    void didAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    // Runs the disappear hooks this screen still owes (none when it never
    // appeared or has already disappeared), as a switch away from it would:
    // a screen deleted while in use gives back what its hooks release.
    void finishDisappearing();
    // The own dialog queue, then the tree.
    void update(JTime elapsed) override;
    // With a dialog attached, the last one takes the touch and nothing else does.
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    bool touchHover(const ofPoint& point) override;
    bool scrollWheel(float delta) override;

    // The plain touch-up of the screen itself, past the dialogs.
    virtual void touchUpSelf(const ofPoint& point);
    // Attaches a dialog (a root screen only; null is ignored).
    virtual void showDialog(Widget* dialog);
    // Detaches an attached dialog without deleting it.
    virtual void hideDialog(Widget* dialog);
    // The same two for a dialog queue whose requests name this screen; the
    // tag plays no part.
    void showDialog(Dialog* dialog, uint64_t tag) override;
    void hideDialog(Dialog* dialog, uint64_t tag) override;
    // Hooks for going to the background and coming back.
    virtual void lostFocus();
    virtual void gotFocus();
    // The parameter, once: a second call yields "".
    virtual void takeParameter(std::string& out);
    // The back key.
    virtual void onBack();

    void setLayoutName(const std::string& name);
    const std::string& getLayoutName() const { return layoutName_; }
    void setParameter(const std::string& parameter) { parameter_ = parameter; }
    // The own queue's current dialog when there is one; otherwise runs onBack.
    Widget* backOrTopDialog();
    DialogManager& getDialogManager() { return dialogManager_; }
    // The attached dialog that takes touches; null without one.
    Widget* getTopDialog();
    // The attached dialogs still alive, oldest first.
    size_t getDialogCount();

private:
    // Drops the links of destroyed dialogs.
    void pruneDialogs();
    // The point in the coordinates of the dialog's parent.
    static ofPoint toDialogParent(const Widget& dialog, const ofPoint& point);

    enum class Appearance { Hidden, Appearing, Shown, Disappearing };

    std::vector<WeakRef<Widget>> dialogs_;
    Appearance appearance_ = Appearance::Hidden;
    std::string parameter_;
    DialogManager dialogManager_;
    std::string layoutName_;
};
