// The dialog queue with recording dialogs and delegates, in 20 ms steps: the
// order of the hooks and callbacks, waiting for a screen and for permission,
// missing files, repeated dismisses, closing everything, and dialogs or
// delegates destroyed while queued or shown.
#include "UiTestSupport.h"

#include "platform/host/MainThreadQueue.h"
#include "automation/Script.h"
#include "automation/ScriptDialogs.h"
#include "ui/Dialog.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogLayoutDelegate.h"
#include "ui/DialogManager.h"
#include "ui/Layout.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string dialogName(const Dialog* dialog)
{
    if (dialog == nullptr)
        return "null";
    return dialog->getName().empty() ? "-" : dialog->getName();
}

// Writes its life-cycle hooks into the log as "hook(NAME)".
class RecordingDialog : public Dialog {
public:
    explicit RecordingDialog(Log* log) : log_(log) {}
    void willAppear() override
    {
        Dialog::willAppear();
        note("willAppear");
    }
    void didAppear() override
    {
        note("didAppear");
        Dialog::didAppear();
    }
    void willDisappear() override
    {
        note("willDisappear");
        Dialog::willDisappear();
    }
    void didDisappear() override
    {
        note("didDisappear");
        Dialog::didDisappear();
    }

private:
    void note(const std::string& hook) { log_->push_back(hook + "(" + dialogName(this) + ")"); }
    Log* log_;
};

// Both delegates at once; attaches dialogs to its own root.
class RecordingDelegates : public DialogDelegate, public DialogLayoutDelegate {
public:
    explicit RecordingDelegates(Log* log) : log_(log) {}
    void dialogWillShow(Dialog* dialog, uint64_t tag) override { note("dialogWillShow", dialog, tag); }
    void dialogDidClose(Dialog* dialog, uint64_t tag) override
    {
        note("dialogDidClose", dialog, tag);
        if (onClose)
            onClose(dialog);
    }
    void showDialog(Dialog* dialog, uint64_t tag) override
    {
        note("showDialog", dialog, tag);
        root.addChild(dialog, 0, true);
    }
    void hideDialog(Dialog* dialog, uint64_t tag) override
    {
        note("hideDialog", dialog, tag);
        if (dialog != nullptr)
            dialog->detachFromParent();
    }

    Widget root;
    std::function<void(Dialog*)> onClose;

private:
    void note(const std::string& what, Dialog* dialog, uint64_t tag)
    {
        log_->push_back(what + "(" + dialogName(dialog) + (tag != 0 ? "," + std::to_string(tag) : "") + ")");
    }
    Log* log_;
};

class FakeHost : public DialogManager::Host {
public:
    bool hasCurrentScreen() const override { return screen; }
    bool canShowDialogs() const override { return allowed; }
    bool screen = true;
    bool allowed = true;
};

class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeLayout("dlg/a.xml", "<Dialog name=\"A\" x=\"10\" y=\"20\" width=\"100\" height=\"50\"/>");
        env.writeLayout("dlg/b.xml", "<Dialog name=\"B\" width=\"80\" height=\"40\"/>");
        env.writeLayout("dlg/c.xml", "<Dialog name=\"C\" width=\"80\" height=\"40\"/>");
        manager = std::make_unique<DialogManager>();
        manager->setHost(&host);
    }

    RecordingDialog* make(const std::string& file)
    {
        dialogs.push_back(std::make_unique<RecordingDialog>(&log));
        dialogs.back()->setXmlFile(file);
        return dialogs.back().get();
    }
    void queue(Dialog* dialog, uint64_t tag = 0) { manager->enqueue(dialog, &delegates, &delegates, tag); }
    // A, B and C queued with the tags 1, 2 and 3, A shown, the log empty.
    std::tuple<RecordingDialog*, RecordingDialog*, RecordingDialog*> showFirstOfThree()
    {
        RecordingDialog* a = make("dlg/a.xml");
        RecordingDialog* b = make("dlg/b.xml");
        RecordingDialog* c = make("dlg/c.xml");
        queue(a, 1);
        queue(b, 2);
        queue(c, 3);
        step(3);
        EXPECT_EQ(manager->currentDialog(), a);
        take();
        return {a, b, c};
    }
    // One frame in the application's order: the tree, then the queue.
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            delegates.root.update(JTime::fromMilliseconds(20));
            manager->update(JTime::fromMilliseconds(20));
        }
    }
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }

    UiEnvironment env;
    Log log;
    FakeHost host;
    RecordingDelegates delegates{&log};
    std::vector<std::unique_ptr<RecordingDialog>> dialogs;
    std::unique_ptr<DialogManager> manager;
};

TEST_F(DialogManagerTest, PlainDialogsShowOneAtATimeInOrder)
{
    RecordingDialog* a = make("dlg/a.xml");
    RecordingDialog* b = make("dlg/b.xml");
    queue(a, 7);
    queue(b);
    step();  // settled -> hiding -> switching
    EXPECT_EQ(manager->getState(), DialogManager::kSwitching);
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), (Log{"willAppear(A)", "dialogWillShow(A,7)", "showDialog(A,7)"}));
    EXPECT_EQ(manager->getState(), DialogManager::kAppearing);
    EXPECT_EQ(a->getParent(), &delegates.root);
    EXPECT_EQ(a->getFrame().y, 20.0f);
    step();
    EXPECT_EQ(take(), (Log{"didAppear(A)"}));
    EXPECT_EQ(manager->getState(), DialogManager::kSettled);
    EXPECT_EQ(manager->currentDialog(), a);
    EXPECT_EQ(manager->getQueuedCount(), 1u);
    step(5);  // B waits, whatever happens, until A is dismissed
    EXPECT_TRUE(take().empty());

    a->dismiss();
    EXPECT_EQ(manager->currentDialog(), b);
    EXPECT_EQ(manager->getState(), DialogManager::kHiding);
    step();
    EXPECT_EQ(take(), (Log{"willDisappear(A)"}));
    step();
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B)", "showDialog(B)", "didDisappear(A)",
                           "dialogDidClose(A,7)", "hideDialog(A,7)"}));
    EXPECT_EQ(a->getManager(), nullptr);
    EXPECT_EQ(b->getManager(), manager.get());
    step();
    EXPECT_EQ(take(), (Log{"didAppear(B)"}));

    // Dismissed with nothing queued: no current dialog until it is taken down.
    b->dismiss();
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_FALSE(manager->isEmpty());
    step(3);
    EXPECT_EQ(take(), (Log{"willDisappear(B)", "didDisappear(B)", "dialogDidClose(B)", "hideDialog(B)"}));
    EXPECT_EQ(manager->getState(), DialogManager::kSettled);
    EXPECT_TRUE(manager->isEmpty());
    EXPECT_TRUE(delegates.root.getChildren().empty());
}

TEST_F(DialogManagerTest, AnAnimatedDialogIsWaitedForOnBothWays)
{
    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1024, 768);
    env.writeLayout("dlg/anim.xml", "<Dialog name=\"A\" x=\"312\" y=\"234\" width=\"400\" height=\"300\" "
                                    "animate=\"move_up\"/>");
    RecordingDialog* a = make("dlg/anim.xml");
    RecordingDialog* b = make("dlg/b.xml");
    queue(a);
    queue(b);
    step(2);
    EXPECT_EQ(take(), (Log{"willAppear(A)", "dialogWillShow(A)", "showDialog(A)"}));
    EXPECT_EQ(a->getFrame().y, 768.0f);
    // The appear animation takes 200 ms: ten steps.
    step(9);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(manager->getState(), DialogManager::kAppearing);
    step();
    EXPECT_EQ(take(), (Log{"didAppear(A)"}));
    EXPECT_EQ(a->getFrame().y, 234.0f);

    a->dismiss();
    EXPECT_TRUE(a->isDismissing());
    step();
    EXPECT_EQ(take(), (Log{"willDisappear(A)"}));
    // The dismiss animation takes 150 ms: it ends in the eighth step.
    step(6);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(a->isAnimating());
    step();
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B)", "showDialog(B)", "didDisappear(A)",
                           "dialogDidClose(A)", "hideDialog(A)"}));
    EXPECT_EQ(a->getFrame().y, 768.0f);
    step();
    EXPECT_EQ(take(), (Log{"didAppear(B)"}));

    // Closing everything during the dismiss animation reports the leaving one.
    b->dismiss();
    queue(a, 1);
    step(12);
    ASSERT_EQ(manager->currentDialog(), a);
    take();
    a->dismiss();
    step(2);
    EXPECT_TRUE(a->isAnimating());
    EXPECT_EQ(manager->getState(), DialogManager::kSwitching);
    take();
    manager->closeAll(false);
    EXPECT_EQ(take(), (Log{"didDisappear(A)", "dialogDidClose(A,1)", "hideDialog(A,1)"}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(manager->isEmpty());

    // With its layout delegate gone the dialog is attached nowhere and not
    // updated: its animations do not hold the queue.
    {
        RecordingDelegates gone(&log);
        manager->enqueue(a, &gone, &delegates, 2);
    }
    step(3);
    EXPECT_EQ(take(), (Log{"willAppear(A)", "dialogWillShow(A,2)", "didAppear(A)"}));
    a->dismiss();
    step(2);
    EXPECT_TRUE(a->isAnimating());
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "didDisappear(A)", "dialogDidClose(A,2)"}));
    EXPECT_TRUE(manager->isEmpty());
}

TEST_F(DialogManagerTest, NothingMovesWithoutAScreenOrWhileDialogsAreNotAllowed)
{
    RecordingDialog* a = make("dlg/a.xml");
    RecordingDialog* b = make("dlg/b.xml");
    queue(a);
    host.screen = false;
    step(5);
    EXPECT_EQ(manager->getState(), DialogManager::kSettled);
    EXPECT_EQ(manager->getQueuedCount(), 1u);
    // Without a host the application answers: it has no current screen here.
    manager->setHost(nullptr);
    step(5);
    EXPECT_EQ(manager->getQueuedCount(), 1u);
    manager->setHost(&host);
    host.screen = true;
    host.allowed = false;
    step(5);
    EXPECT_EQ(manager->getState(), DialogManager::kSwitching);
    EXPECT_TRUE(take().empty());
    host.allowed = true;
    step(2);
    EXPECT_EQ(manager->currentDialog(), a);
    take();

    // Not allowed while switching from A to B: A stays attached until allowed.
    queue(b);
    a->dismiss();
    host.allowed = false;
    step(4);
    EXPECT_EQ(take(), (Log{"willDisappear(A)"}));
    EXPECT_EQ(a->getParent(), &delegates.root);
    host.allowed = true;
    step();
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B)", "showDialog(B)", "didDisappear(A)",
                           "dialogDidClose(A)", "hideDialog(A)"}));
}

TEST_F(DialogManagerTest, AMissingFileIsNeverShownAndIsClosedInTheNextPass)
{
    RecordingDialog* missing = make("dlg/missing.xml");
    RecordingDialog* b = make("dlg/b.xml");
    queue(missing, 3);
    queue(b);
    step(2);
    EXPECT_EQ(take(), (Log{"willAppear(-)"}));
    EXPECT_FALSE(missing->isXmlLoaded());
    EXPECT_EQ(manager->currentDialog(), b);
    EXPECT_EQ(manager->getState(), DialogManager::kHiding);
    step();
    EXPECT_EQ(take(), (Log{"willDisappear(-)"}));
    step();
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B)", "showDialog(B)", "didDisappear(-)",
                           "dialogDidClose(-,3)", "hideDialog(-,3)"}));
    EXPECT_EQ(missing->getParent(), nullptr);
    EXPECT_EQ(missing->getManager(), nullptr);
}

TEST_F(DialogManagerTest, ASecondDismissOfOneShowingDoesNothing)
{
    RecordingDialog* a = make("dlg/a.xml");
    RecordingDialog* b = make("dlg/b.xml");
    RecordingDialog* c = make("dlg/c.xml");
    queue(a);
    queue(b);
    queue(c);
    step(3);
    ASSERT_EQ(manager->currentDialog(), a);
    take();

    a->dismiss();
    a->dismiss();  // a tap after the back key, on a dialog without animation
    a->onBack();
    EXPECT_EQ(manager->currentDialog(), b);
    step(3);
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "willAppear(B)", "dialogWillShow(B)", "showDialog(B)",
                           "didDisappear(A)", "dialogDidClose(A)", "hideDialog(A)", "didAppear(B)"}));
    EXPECT_EQ(manager->currentDialog(), b);

    // A dialog that is not the current one's is ignored, and so is null while
    // the current request has a dialog.
    manager->onDialogDismissed(a);
    manager->onDialogDismissed(c);
    manager->onDialogDismissed(nullptr);
    step(3);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(manager->currentDialog(), b);

    // A new showing may be dismissed again.
    b->dismiss();
    step(3);
    take();
    EXPECT_EQ(manager->currentDialog(), c);
    c->dismiss();
    step(3);
    EXPECT_TRUE(manager->isEmpty());
    queue(a);
    step(3);
    EXPECT_EQ(manager->currentDialog(), a);
    EXPECT_FALSE(a->isDismissed());
    a->dismiss();
    EXPECT_EQ(manager->currentDialog(), nullptr);
}

TEST_F(DialogManagerTest, ARequestWithoutADialogTellsItsDelegatesWithNull)
{
    RecordingDialog* b = make("dlg/b.xml");
    manager->enqueue(nullptr, &delegates, &delegates, 4);
    queue(b);
    step(3);
    EXPECT_EQ(take(), (Log{"dialogWillShow(null,4)", "showDialog(null,4)"}));
    EXPECT_EQ(manager->getState(), DialogManager::kSettled);
    EXPECT_EQ(manager->currentDialog(), nullptr);
    step(3);
    EXPECT_TRUE(take().empty());  // it stays current until someone dismisses it
    manager->onDialogDismissed(b);
    step(3);
    EXPECT_TRUE(take().empty());
    manager->onDialogDismissed(nullptr);
    step(3);
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B)", "showDialog(B)", "dialogDidClose(null,4)",
                           "hideDialog(null,4)", "didAppear(B)"}));
}

TEST_F(DialogManagerTest, CloseAllTakesDownTheLeavingDialogTooAndSilentTellsNoDelegate)
{
    auto [a, b, c] = showFirstOfThree();

    // A is being taken down (not yet hidden), B is current, C queued; B and
    // C never appeared, so their files are not loaded and they have no name.
    a->dismiss();
    manager->closeAll(false);
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "didDisappear(A)", "dialogDidClose(A,1)", "hideDialog(A,1)",
                           "willDisappear(-)", "didDisappear(-)", "dialogDidClose(-,2)", "hideDialog(-,2)",
                           "willDisappear(-)", "didDisappear(-)", "dialogDidClose(-,3)", "hideDialog(-,3)"}));
    EXPECT_TRUE(manager->isEmpty());
    EXPECT_EQ(manager->getState(), DialogManager::kSettled);
    EXPECT_EQ(a->getManager(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    step(3);
    EXPECT_TRUE(take().empty());

    // Held while switching: the leaving dialog had its willDisappear already.
    queue(a, 1);
    queue(b, 2);
    step(3);
    a->dismiss();
    host.allowed = false;
    step(2);
    take();
    manager->closeAll(false);
    EXPECT_EQ(take(), (Log{"didDisappear(A)", "dialogDidClose(A,1)", "hideDialog(A,1)", "willDisappear(-)",
                           "didDisappear(-)", "dialogDidClose(-,2)", "hideDialog(-,2)"}));

    // Silent: every dialog is still detached, no delegate hears of it.
    host.allowed = true;
    queue(a, 1);
    queue(b, 2);
    step(3);
    take();
    manager->closeAll(true);
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "didDisappear(A)", "hideDialog(A,1)", "willDisappear(-)",
                           "didDisappear(-)", "hideDialog(-,2)"}));
    EXPECT_TRUE(delegates.root.getChildren().empty());
}

TEST_F(DialogManagerTest, DestroyedDialogsAndDelegatesLetTheQueueGoOn)
{
    auto [a, b, c] = showFirstOfThree();

    // Destroyed while current: it counts as dismissed, no layout call.
    dialogs[0].reset();
    EXPECT_TRUE(delegates.root.getChildren().empty());
    step(2);
    EXPECT_EQ(take(), (Log{"willAppear(B)", "dialogWillShow(B,2)", "showDialog(B,2)", "dialogDidClose(null,1)"}));

    // Destroyed while queued: never shown, closed once with null.
    dialogs[2].reset();
    b->dismiss();
    step(6);
    EXPECT_EQ(take(), (Log{"willDisappear(B)", "didDisappear(B)", "dialogDidClose(B,2)", "hideDialog(B,2)",
                           "dialogDidClose(null,3)"}));
    EXPECT_TRUE(manager->isEmpty());

    // A delegate destroyed while its request waits is not told.
    RecordingDialog* d = make("dlg/a.xml");
    {
        RecordingDelegates gone(&log);
        manager->enqueue(d, &gone, &gone, 9);
    }
    step(3);
    EXPECT_EQ(take(), (Log{"willAppear(A)", "didAppear(A)"}));
    d->dismiss();
    step(3);
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "didDisappear(A)"}));
    EXPECT_TRUE(manager->isEmpty());
}

TEST_F(DialogManagerTest, ADelegateThatDeletesTheDialogInItsCloseCallbackIsSafe)
{
    RecordingDialog* a = make("dlg/a.xml");
    queue(a, 1);
    step(3);
    delegates.onClose = [this](Dialog* dialog) {
        for (auto& owned : dialogs)
            if (owned.get() == dialog)
                owned.reset();
    };
    a->dismiss();
    step(3);
    // Destroyed inside the callback: it left its parent, and no hide follows.
    EXPECT_EQ(take(), (Log{"willAppear(A)", "dialogWillShow(A,1)", "showDialog(A,1)", "didAppear(A)",
                           "willDisappear(A)", "didDisappear(A)", "dialogDidClose(A,1)"}));
    EXPECT_TRUE(delegates.root.getChildren().empty());
}

TEST_F(DialogManagerTest, TheManagerGoesBeforeItsDialogs)
{
    RecordingDialog* a = make("dlg/a.xml");
    RecordingDialog* b = make("dlg/b.xml");
    queue(a);
    queue(b);
    step(3);
    a->dismiss();
    ASSERT_EQ(a->getManager(), manager.get());
    manager.reset();
    EXPECT_EQ(a->getManager(), nullptr);
    EXPECT_EQ(b->getManager(), nullptr);
    a->dismiss();
    b->dismiss();
}

TEST_F(DialogManagerTest, TheApplicationShowsDialogsOnItsOverlayRoot)
{
    Application& app = env.application();
    Widget& overlay = app.getOverlayRoot();
    auto* other = new Widget("other");
    other->setOwnedByParent(true);
    overlay.addChild(other, 5, true);
    RecordingDialog* a = make("dlg/a.xml");
    RecordingDialog* b = make("dlg/b.xml");

    app.showDialog(nullptr, 0);
    app.showDialog(a, 0);
    app.showDialog(b, 0);
    ASSERT_EQ(overlay.getChildren().size(), 3u);
    EXPECT_EQ(overlay.getChildren()[0], a);  // z 0, sorted below the z 5 child
    EXPECT_EQ(overlay.getChildren()[1], b);
    EXPECT_EQ(a->getZOrder(), 0);

    app.hideDialog(a, 0);
    EXPECT_EQ(a->getParent(), nullptr);
    app.hideDialog(a, 0);  // not listed any more: nothing
    app.hideDialog(nullptr, 0);

    // Only dialogs it attached are detached.
    delegates.root.addChild(a, 0, true);
    app.hideDialog(a, 0);
    EXPECT_EQ(a->getParent(), &delegates.root);
    app.showDialog(a, 0);
    EXPECT_EQ(a->getParent(), &delegates.root);
    app.hideDialog(a, 0);
    EXPECT_EQ(a->getParent(), &delegates.root);
    a->detachFromParent();

    // A destroyed dialog has left the overlay; its entry goes quietly.
    dialogs[1].reset();
    ASSERT_EQ(overlay.getChildren().size(), 1u);
    app.hideDialog(a, 0);
    EXPECT_TRUE(app.canShowDialogs());
}

TEST_F(DialogManagerTest, TheScriptLineQueuesOnTheApplicationAndDeletesInTheNextFrame)
{
    Application& app = env.application();
    DialogManager& queue = *app.getDialogManager();
    queue.setHost(&host);
    ScriptDialogs& script = ScriptDialogs::instance();
    std::string error;
    ScriptCommand first;
    first.line = 1;
    first.word = "dialog";
    first.args = {"dlg/a.xml", "5"};
    ScriptCommand second;
    second.line = 2;
    second.word = "dialog";
    second.args = {"dlg/missing.xml"};
    ASSERT_TRUE(script.run(first, error)) << error;
    ASSERT_TRUE(script.run(second, error)) << error;
    EXPECT_EQ(script.getDialogCount(), 2u);
    EXPECT_EQ(ScriptDialogs::dumpLine(queue), "dialogs state=0 current=- queued=2");
    queue.update(JTime());
    queue.update(JTime());
    EXPECT_EQ(ScriptDialogs::dumpLine(queue), "dialogs state=3 current=A queued=1");
    ASSERT_EQ(app.getOverlayRoot().getChildren().size(), 1u);
    Dialog* shown = queue.currentDialog();
    EXPECT_EQ(app.getOverlayRoot().getChildren()[0], shown);
    std::string line;
    dumpWidgetTree(*shown, 0, line);
    EXPECT_NE(line.find(" animating=0 dismissing=0\n"), std::string::npos) << line;

    WeakRef<Dialog> watched(shown);
    app.handleBack();  // the back key goes to the application's current dialog
    for (int i = 0; i < 2; ++i)
        queue.update(JTime());
    // Closed and detached; deleted only in the next frame.
    EXPECT_TRUE(app.getOverlayRoot().getChildren().empty());
    EXPECT_TRUE(watched);
    MainThreadQueue::instance().drain();
    EXPECT_FALSE(watched);
    // The missing one is closed in the next pass and deleted after it.
    for (int i = 0; i < 4; ++i)
        queue.update(JTime());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(script.getDialogCount(), 0u);
    EXPECT_EQ(ScriptDialogs::dumpLine(queue), "dialogs state=0 current=- queued=0");

    // Those left at the end go at once.
    ASSERT_TRUE(script.run(first, error)) << error;
    script.releaseAll();
    EXPECT_EQ(script.getDialogCount(), 0u);
    for (int i = 0; i < 5; ++i)
        queue.update(JTime());
    EXPECT_TRUE(queue.isEmpty());
}

TEST_F(DialogManagerTest, AScreenShowsTheDialogsOfItsOwnQueue)
{
    Layout layout;
    DialogManager& own = layout.getDialogManager();
    own.setHost(&host);
    RecordingDialog* a = make("dlg/a.xml");
    own.enqueue(a, &layout, &delegates, 3);
    for (int i = 0; i < 3; ++i)
        layout.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(take(), (Log{"willAppear(A)", "dialogWillShow(A,3)", "didAppear(A)"}));
    EXPECT_EQ(a->getParent(), &layout);
    EXPECT_EQ(a->getZOrder(), Layout::kDialogZ);
    EXPECT_EQ(layout.getTopDialog(), a);
    EXPECT_EQ(layout.backOrTopDialog(), a);
    a->dismiss();
    for (int i = 0; i < 3; ++i)
        layout.update(JTime::fromMilliseconds(20));
    EXPECT_EQ(take(), (Log{"willDisappear(A)", "didDisappear(A)", "dialogDidClose(A,3)"}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(layout.getDialogCount(), 0u);
}

TEST(DialogFactoryTest, DialogIsRegisteredUnderItsTag)
{
    UiEnvironment env;
    std::unique_ptr<Widget> widget(Widget::createByTag("dialog"));
    EXPECT_NE(dynamic_cast<Dialog*>(widget.get()), nullptr);
}

} // namespace
