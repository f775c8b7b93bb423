// The application's message boxes over a running first screen: filling and
// queuing pooled boxes, the pool through focus loss and memory warnings, the
// exit box, and the answers of the application's own boxes.
#include "MessageBoxTestSupport.h"
#include "UiTestSupport.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/FontManager.h"
#include "model/GameFlow.h"
#include "model/GotoBankHandler.h"
#include "resources/ImageManager.h"
#include "ui/PriceTag.h"
#include "support/FixedAdvanceFont.h"
#include "support/SizedImage.h"
#include "ui/DialogDelegate.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device that counts the calls the answers make.
class AnsweringDevice : public NullDevice {
public:
    void exitApplication() override { ++exits; }
    void rateGame() override { ++ratings; }
    bool handlesExitRequest() override { return takesExit; }
    bool hasInAppSupport() override { return inApp; }
    void requestExit() override { ++exitRequests; }

    // The counters are public so that a test can set them back to zero between cases.
    int exits = 0;
    int ratings = 0;
    int exitRequests = 0;
    // With both flags false the application shows its own exit box and the mana box offers no
    // purchase. Tests switch them while the application is running.
    bool takesExit = false;
    bool inApp = false;
};

// Notes every close it is told about, in order, so one comparison checks the tags, the answers and
// their sequence.
class Asker : public DialogDelegate {
public:
    void dialogDidClose(Dialog* dialog, uint64_t tag) override
    {
        // The text is the tag, a colon and a number for the way the box closed. In the tests
        // below, "5:1" follows the left button, "7:2" the middle one, and "6:4" the back key; the
        // "close" button and closeAll(false) also give 4.
        closes.push_back(describeClose(dialog, tag));
    }
    std::vector<std::string> closes;
};

// Drives the whole application by frames. A test usually calls start(), asks for a box, runs
// frames() until it is on show, presses a button by name, and then reads the asker, the device or
// the pool.
class ApplicationMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        // The fixture keeps this pointer to set the flags and read the counters, and does not
        // delete the device itself. It is installed before start(), so set-up already runs with
        // it.
        device = new AnsweringDevice;
        Device::setInstance(device);
        // ShopMoney is listed because the yes button of the mana box leads there; the empty screen
        // file is enough to check the name.
        env.writeLayout("layouts.xml", "<Layouts><Layout name=\"MainMenu\" xml=\"m.xml\"/><Layout name=\"ShopMoney\" xml=\"m.xml\"/></Layouts>");
        env.writeLayout("m.xml", "<Layout/>");
        env.writeLayout(JMessageBox::kDefaultLayoutFile, messageBoxLayout("animate=\"move_up\""));
        // The same box under a second file name. The pool keeps boxes by file, so the tests can
        // tell the two kinds apart.
        env.writeLayout("mb/other.xml", messageBoxLayout("animate=\"move_up\""));
        // There are two exit texts, and the exit box may show either, so its test accepts both.
        env.dir().write("localization/EN/interface.xml",
                        "<Localization><String name=\"MESSAGEBOX_EXIT_GAME\">Leave?</String>"
                        "<String name=\"MESSAGEBOX_EXIT_GAME_2\">Go?</String></Localization>");
        app().loadLayouts();
        app().getImageManager()->addImage(JMessageBox::kBackdropImage, std::make_unique<SizedImage>(8, 8));
        app().getImageManager()->addImage(PriceTag::kDefaultIcon, std::make_unique<SizedImage>(32, 32));
    }

    Application& app() { return env.application(); }
    JMessageBoxManager& pool() { return *app().getMessageBoxManager(); }
    // Set-up, its steps and the first screen; then the test font.
    void start()
    {
        app().createConfig();
        // The language has to be in the configuration before setup() and must match the
        // localization/EN folder written in SetUp(), or the exit texts would not be found.
        app().getConfig()->setString(cfgkey::options_language, "EN");
        app().setup();
        frames(5);
        // ASSERT macros need a function that returns void, and on failure they leave start() only,
        // not the test that called it.
        ASSERT_NE(app().getCurrentLayout(), nullptr);
        // Installed last, so nothing that set-up does with fonts can replace the fixed-advance
        // font.
        auto fonts = std::make_unique<FontManager>();
        fonts->addFont("test", std::make_unique<FixedAdvanceFont>());
        app().setFontManager(std::move(fonts));
    }
    // Updates the whole application, 20 ms a frame: frames(2) is 40 ms, enough for a box to
    // appear, and frames(20) is 400 ms, which lets the opening or closing animation run out.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app().update(JTime::fromMilliseconds(20));
    }
    // Gives null if the box has no child of that name or the child is not a JButton. Callers use
    // the result unchecked, so the name must be one from the box layout.
    static JButton* button(JMessageBox* box, const char* name)
    {
        return dynamic_cast<JButton*>(box->findChild(name, true));
    }
    // Counts the closed boxes waiting for reuse. The empty default is the key of boxes with the
    // default layout. Looking up with find() adds no entry to the pool, and a file without an
    // entry counts as 0.
    size_t freeBoxes(const std::string& file = std::string())
    {
        auto found = pool().getFree().find(file);
        return found == pool().getFree().end() ? 0 : found->second.size();
    }
    // The counterpart of freeBoxes() for boxes handed out and not yet returned. A box that goes
    // back to the pool lowers this count and raises the other.
    size_t boxesInUse(const std::string& file = std::string())
    {
        auto found = pool().getInUse().find(file);
        return found == pool().getInUse().end() ? 0 : found->second.size();
    }

    UiEnvironment env;
    AnsweringDevice* device = nullptr;
    Asker asker;
};

} // namespace

// Hands fillMessageBox() boxes from the stack instead of the pool, so each case starts with a box
// that has no texts left over from earlier use.
TEST_F(ApplicationMessageBoxTest, FillingSetsTextsAndButtonsAndQueuesTheBox)
{
    start();
    struct Case {
        std::string text, first, second;
        bool noAnimation;
        int mode;
        std::map<int, std::string> texts;
    };
    // The keys are text slots: 0 the message, 1 left, 2 middle, 3 right. One button text goes to
    // the middle slot, two go left and right. The empty message of the first case leaves no entry
    // for slot 0 at all.
    const Case cases[] = {
        {"", "DISMISS", "", false, JMessageBox::kButtonsMiddle, {{2, "DISMISS"}}},
        {"QUESTION", "MESSAGEBOX_YES", "MESSAGEBOX_NO", true, JMessageBox::kButtonsLeftRight,
         {{0, "QUESTION"}, {1, "MESSAGEBOX_YES"}, {3, "MESSAGEBOX_NO"}}},
    };
    for (const Case& c : cases) {
        JMessageBox box("");
        size_t queued = app().getDialogManager()->getQueuedCount();
        EXPECT_EQ(app().fillMessageBox(&box, &asker, 4, c.text, c.first, c.second, c.noAnimation), &box);
        EXPECT_EQ(box.getButtonMode(), c.mode) << c.first;
        EXPECT_EQ(box.getTexts(), c.texts) << c.first;
        EXPECT_TRUE(box.isLayoutDirty());
        // The box waits in the queue at first; it becomes the current dialog in the frames that
        // follow.
        EXPECT_EQ(app().getDialogManager()->getQueuedCount(), queued + 1);
        // Without animation the box is settled as soon as it appears.
        frames(2);
        ASSERT_EQ(app().getDialogManager()->currentDialog(), &box);
        // After 40 ms an animated box is still moving, so running more frames before this check
        // would break the first case.
        EXPECT_EQ(box.isAnimating(), !c.noAnimation) << c.first;
        EXPECT_EQ(box.getParent(), &app().getOverlayRoot());
        // The box lives on the stack and ends with this iteration, so the dialog manager has to
        // let go of it here.
        app().getDialogManager()->closeAll(true);
    }
    // A null box is passed back as null and nothing is queued.
    EXPECT_EQ(app().fillMessageBox(nullptr, &asker, 4, "A", "B", "C", false), nullptr);
    EXPECT_EQ(app().getDialogManager()->getQueuedCount(), 0u);
}

// Follows boxes through a full round: handed out, queued, shown, answered and returned, first with
// the default layout and then with a second layout file beside it.
TEST_F(ApplicationMessageBoxTest, ShownBoxesAnswerAndGoBackToThePool)
{
    start();
    JMessageBox* box = app().showMessageBox(&asker, 5, "QUESTION", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    EXPECT_EQ(box->getPrice(), "");
    // An empty layout file stands for the default layout, and it is also the key under which the
    // pool counts this box.
    EXPECT_EQ(box->getLayoutFile(), "");
    EXPECT_EQ(boxesInUse(), 1u);
    frames(20);
    ASSERT_EQ(app().getDialogManager()->currentDialog(), box);
    // Two button texts show the left button and hide the middle one.
    EXPECT_TRUE(button(box, "left")->isVisible());
    EXPECT_FALSE(button(box, "middle")->isVisible());
    button(box, "left")->performClick();
    frames(20);
    EXPECT_EQ(asker.closes, std::vector<std::string>{"5:1"});
    // Once closed, the box hangs under no parent and has moved from the boxes in use to the free
    // ones.
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(freeBoxes(), 1u);
    EXPECT_EQ(boxesInUse(), 0u);

    // The next box is the same one; an empty text keeps its last message.
    JMessageBox* again = app().showMessageBoxNoParent(&asker, 6, "", "DISMISS");
    EXPECT_EQ(again, box);
    EXPECT_EQ(again->getTexts().at(JMessageBox::kTextMessage), "QUESTION");
    EXPECT_EQ(again->getButtonMode(), JMessageBox::kButtonsMiddle);
    // A box of another file never comes from the default file's free boxes, and it returns to its
    // own list, as the two counts at the end show.
    JMessageBox* other = app().showMessageBoxOfType("mb/other.xml", &asker, 7, "OTHER", "DISMISS");
    EXPECT_NE(other, box);
    EXPECT_EQ(other->getXmlFile(), "mb/other.xml");
    frames(2);
    // The back key closes the box with tag 6, which was queued first. The frames after it let that
    // box leave and the one with tag 7 appear, so that its middle button can be pressed.
    app().handleBack();
    frames(20);
    button(other, "middle")->performClick();
    frames(20);
    EXPECT_EQ(asker.closes, (std::vector<std::string>{"5:1", "6:4", "7:2"}));
    EXPECT_EQ(freeBoxes(), 1u);
    EXPECT_EQ(freeBoxes("mb/other.xml"), 1u);
}

// Keeps three kinds of box side by side, one on show, one queued and one free, and checks through
// weak references which of them a purge deletes.
TEST_F(ApplicationMessageBoxTest, PurgesKeepTheBoxesShownAndQueued)
{
    start();
    JMessageBox* closed = app().showMessageBox(&asker, 1, "A", "DISMISS");
    frames(2);
    button(closed, "middle")->performClick();
    frames(20);
    ASSERT_EQ(freeBoxes(), 1u);
    WeakRef<JMessageBox> closedRef(closed);

    JMessageBox* shown = app().showMessageBox(&asker, 2, "B", "DISMISS");
    JMessageBox* queued = app().showMessageBox(&asker, 3, "C", "DISMISS");
    // The only free box was reused here, so the pool had none left and the queued box is a new
    // one.
    EXPECT_EQ(shown, closed);
    frames(20);
    ASSERT_EQ(app().getDialogManager()->currentDialog(), shown);
    WeakRef<JMessageBox> shownRef(shown);
    WeakRef<JMessageBox> queuedRef(queued);

    // A closed box goes with the focus loss; the others stay and answer.
    JMessageBox* spare = pool().spawn("");
    // Spawned and released at once without being shown, which leaves one free box beside the two
    // in use.
    pool().release(spare);
    WeakRef<JMessageBox> spareRef(spare);
    app().lostFocus();
    app().gotFocus();
    // A weak reference reads null once its box is deleted, so the purge can be checked without
    // touching freed memory.
    EXPECT_EQ(spareRef.get(), nullptr);
    EXPECT_EQ(shownRef.get(), shown);
    EXPECT_EQ(queuedRef.get(), queued);
    // The memory warning purges too and must also pass over the boxes in use.
    app().onMemoryWarning();
    EXPECT_EQ(shownRef.get(), shown);
    EXPECT_EQ(queuedRef.get(), queued);

    button(shown, "close")->performClick();
    frames(20);
    ASSERT_EQ(app().getDialogManager()->currentDialog(), queued);
    button(queued, "middle")->performClick();
    frames(20);
    EXPECT_EQ(asker.closes, (std::vector<std::string>{"1:2", "2:4", "3:2"}));
    // Both boxes have been answered and are free now. The same warning that spared them above
    // deletes them this time.
    EXPECT_EQ(freeBoxes(), 2u);
    app().onMemoryWarning();
    EXPECT_EQ(freeBoxes(), 0u);
    EXPECT_EQ(shownRef.get(), nullptr);
    EXPECT_EQ(queuedRef.get(), nullptr);
}

// A box closed before set-up has finished still tells its asker, but it stays counted as in use.
TEST_F(ApplicationMessageBoxTest, BoxesReturnToThePoolOnlyOnceSetUpHasFinished)
{
    JMessageBox* early = app().showMessageBox(&asker, 1, "A", "DISMISS");
    app().getDialogManager()->closeAll(false);
    EXPECT_EQ(asker.closes, std::vector<std::string>{"1:4"});
    EXPECT_EQ(boxesInUse(), 1u);
    EXPECT_EQ(freeBoxes(), 0u);

    start();
    // The early box was never returned, so there is no free one to hand out and a new one is made.
    EXPECT_NE(app().showMessageBox(&asker, 2, "B", "DISMISS"), early);
    app().getDialogManager()->closeAll(false);
    // The early box is still the one in use; the second box, closed after set-up, is the free one.
    EXPECT_EQ(boxesInUse(), 1u);
    EXPECT_EQ(freeBoxes(), 1u);
}

TEST_F(ApplicationMessageBoxTest, TheExitBoxShowsOnceAtATime)
{
    start();
    // Asked twice before any frame runs. The box counts as showing while it is still queued, so
    // the second request adds nothing.
    app().showExitGameBox();
    app().showExitGameBox();
    EXPECT_TRUE(app().isExitBoxShowing());
    EXPECT_EQ(app().getDialogManager()->getQueuedCount(), 1u);
    frames(20);
    auto* box = dynamic_cast<JMessageBox*>(app().getDialogManager()->currentDialog());
    ASSERT_NE(box, nullptr);
    const std::string message = box->getTexts().at(JMessageBox::kTextMessage);
    EXPECT_TRUE(message == "Leave?" || message == "Go?") << message;
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextLeft), "MESSAGEBOX_YES");
    EXPECT_EQ(box->getTexts().at(JMessageBox::kTextRight), "MESSAGEBOX_NO");

    // "No": the game goes on, and the next request shows the box again.
    button(box, "right")->performClick();
    frames(20);
    EXPECT_FALSE(app().isExitBoxShowing());
    EXPECT_EQ(device->exits, 0);
    app().showExitGameBox();
    frames(20);
    // Looked up again, because the second request need not be given the same box.
    box = dynamic_cast<JMessageBox*>(app().getDialogManager()->currentDialog());
    ASSERT_NE(box, nullptr);
    button(box, "left")->performClick();
    frames(20);
    EXPECT_EQ(device->exits, 1);
    EXPECT_FALSE(app().isExitBoxShowing());

    // A platform that takes the request shows no box.
    device->takesExit = true;
    app().showExitGameBox();
    // Counts 1 although the exit box was asked for several times before: the device gets the
    // request only while it says that it handles it.
    EXPECT_EQ(device->exitRequests, 1);
    EXPECT_FALSE(app().isExitBoxShowing());
    EXPECT_EQ(app().getDialogManager()->getQueuedCount(), 0u);
}

TEST_F(ApplicationMessageBoxTest, WithoutAnExitTextTheKeyShowsNotTheLastMessage)
{
    // Replaces the file from SetUp() before start() loads it, so the exit text has no translation.
    env.dir().write("localization/EN/interface.xml", "<Localization/>");
    start();
    // Leaves EARLIER as the last message of a box, which closeAll() then sends back to the pool
    // for the exit box to pick up.
    JMessageBox* earlier = app().showMessageBox(&asker, 1, "EARLIER", "DISMISS");
    app().getDialogManager()->closeAll(false);
    app().showExitGameBox();
    // One box in total means the exit box is the same object as the earlier one, so its text can
    // be read through that pointer.
    ASSERT_EQ(freeBoxes() + boxesInUse(), 1u);
    // An empty text would have kept EARLIER in the reused box; the key is set as the message
    // instead.
    EXPECT_EQ(earlier->getTexts().at(JMessageBox::kTextMessage), "MESSAGEBOX_EXIT_GAME");
}

TEST_F(ApplicationMessageBoxTest, TheApplicationsOwnBoxesAnswer)
{
    start();
    struct Case {
        uint64_t tag;
        const char* button; // null: the back key
        int exits, ratings;
    };
    // With tag 2 only the left button exits. With tag 3 the left, middle and right buttons all
    // rate, while "close" and the back key do not. Tags 1 and 9 lead to neither.
    const Case cases[] = {
        {2, "left", 1, 0}, {2, "right", 0, 0}, {2, nullptr, 0, 0},
        {3, "left", 0, 1}, {3, "middle", 0, 1}, {3, "right", 0, 1}, {3, "close", 0, 0}, {3, nullptr, 0, 0},
        {1, "left", 0, 0}, {9, "left", 0, 0},
    };
    for (const Case& c : cases) {
        device->exits = device->ratings = 0;
        // The application is its own delegate here, so the answer goes through its
        // dialogDidClose() and can be seen in the device's counters.
        JMessageBox* box = app().showMessageBox(&app(), c.tag, "Q", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        frames(20);
        ASSERT_EQ(app().getDialogManager()->currentDialog(), box);
        // Calls the handler directly instead of clicking, so a case can also use the middle
        // button, which a box with two buttons hides.
        if (c.button != nullptr)
            box->onButtonClicked(button(box, c.button));
        else
            app().handleBack();
        frames(20);
        EXPECT_TRUE(app().getDialogManager()->isEmpty());
        EXPECT_EQ(device->exits, c.exits) << c.tag << " " << (c.button ? c.button : "back");
        EXPECT_EQ(device->ratings, c.ratings) << c.tag << " " << (c.button ? c.button : "back");
    }
    // Dialogs that are not message boxes are not answers.
    Dialog plain;
    // Showing any dialog with tag 2 marks the exit box as showing, but closing one that is not a
    // message box does not clear the mark. With tag 3 such a dialog gives no rating either.
    app().dialogWillShow(&plain, 2);
    EXPECT_TRUE(app().isExitBoxShowing());
    app().dialogDidClose(&plain, 2);
    EXPECT_TRUE(app().isExitBoxShowing());
    app().dialogDidClose(&plain, 3);
    EXPECT_EQ(device->ratings, 0);
    // A box destroyed before it could close is no longer showing.
    app().dialogDidClose(nullptr, 2);
    EXPECT_FALSE(app().isExitBoxShowing());
}

TEST_F(ApplicationMessageBoxTest, TheNotEnoughManaBoxOpensTheShopOnlyFromItsYesButton)
{
    start();
    struct Case {
        bool inApp;
        const char* press;
        const char* message;
        const char* screen;
    };
    // The left button comes last because it leaves MainMenu, the screen the other cases expect to
    // stay on.
    const Case cases[] = {
        {true, "right", "ENOUGH_MANA", "MainMenu"},
        {false, "middle", "SHOP_NO_MANA", "MainMenu"},
        {true, "close", "ENOUGH_MANA", "MainMenu"},
        {true, "left", "ENOUGH_MANA", "ShopMoney"},
    };
    for (const Case& c : cases) {
        // The flag decides which box is built: with in-app support ENOUGH_MANA and two buttons,
        // without it SHOP_NO_MANA and a single middle button.
        device->inApp = c.inApp;
        app().getGameFlow()->showNotEnoughManaBox();
        frames(20);
        auto* box = dynamic_cast<JMessageBox*>(app().getDialogManager()->currentDialog());
        ASSERT_NE(box, nullptr) << c.press;
        EXPECT_EQ(box->getTexts().at(JMessageBox::kTextMessage), c.message);
        EXPECT_EQ(box->getButtonMode(), c.inApp ? JMessageBox::kButtonsLeftRight : JMessageBox::kButtonsMiddle);
        button(box, c.press)->performClick();
        frames(20);
        EXPECT_EQ(app().getLayoutSwitcher().getCurrentName(), c.screen) << c.press;
    }
}

TEST_F(ApplicationMessageBoxTest, TheGoToBankAnswerIsGoneOnceItsBoxHasClosed)
{
    start();
    // However the box closes, its answer deletes itself (the leak check of
    // the sanitizer run sees any that stays).
    auto* answer = new GotoBankHandler;
    WeakRef<GotoBankHandler> answerRef(answer);
    app().showMessageBox(answer, 0, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL");
    frames(20);
    // The first way to close is by code. The handler must be gone as soon as this call returns,
    // with no further frame.
    app().getDialogManager()->closeAll(false);
    EXPECT_EQ(answerRef.get(), nullptr);

    answer = new GotoBankHandler;
    // The weak reference is pointed at the new handler; otherwise it would still be null from the
    // first round and the last check would pass without meaning.
    answerRef = WeakRef<GotoBankHandler>(answer);
    app().showMessageBox(answer, 0, "SHOP_NO_MANA", "MESSAGEBOX_CANCEL");
    // No frame has run yet, so the first back key arrives while the box is still queued. The
    // second comes after 400 ms. Whichever closes the box, the handler must go and the screen must
    // stay.
    app().handleBack();
    frames(20);
    app().handleBack();
    frames(20);
    EXPECT_EQ(answerRef.get(), nullptr);
    EXPECT_EQ(app().getLayoutSwitcher().getCurrentName(), "MainMenu");
}

namespace {

// Counts the clicks of the buttons of a screen by name.
class ClickCounter : public JButtonDelegate {
public:
    void buttonClicked(JButton* button) override { clicks.push_back(button->getName()); }
    std::vector<std::string> clicks;
};

} // namespace

// The back key presses the screen's own back button ("back_main" first, then
// "back", at any depth, even disabled); without one it asks to leave, and the
// main menu asks and presses its button.
TEST_F(ApplicationMessageBoxTest, TheBackKeyPressesTheScreensBackButtonOrAsksToLeave)
{
    // clicks holds the buttons pressed by one back key, and boxes the number of dialogs queued
    // after it.
    struct Case {
        const char* body;
        const char* screen;
        std::vector<std::string> clicks;
        size_t boxes;
    };
    // MainMenu gives a click and a box together. In Both, back_main wins although it comes later
    // and lies deeper. In ImageBack the name matches but the widget is an image, so the key asks
    // to leave.
    const Case cases[] = {
        {R"(<Button name="back"/>)", "MainMenu", {"back"}, 1},
        {R"(<Button name="back"/><Widget><Button name="back_main"/></Widget>)", "Both", {"back_main"}, 0},
        {R"(<Widget><Widget><Button name="back" enabled="0"/></Widget></Widget>)", "Nested", {"back"}, 0},
        {R"(<Image name="back"/>)", "ImageBack", {}, 1},
        {"", "NoBack", {}, 1},
    };
    std::string screens = "<Layouts>";
    for (const Case& c : cases) {
        env.writeLayout(std::string("back_") + c.screen + ".xml", std::string("<Layout>") + c.body + "</Layout>");
        screens += std::string("<Layout name=\"") + c.screen + "\" xml=\"back_" + c.screen + ".xml\"/>";
    }
    // Replaces the list from SetUp(). It is loaded before start(), which brings up the first
    // screen and so still needs MainMenu in the list.
    env.writeLayout("layouts.xml", screens + "</Layouts>");
    app().loadLayouts();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        app().changeLayout(c.screen, "");
        frames(2);
        Layout* screen = app().getCurrentLayout();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->getLayoutName(), c.screen);
        ClickCounter counter;
        // Set after the switch, on the screen now current, so that its buttons report to this
        // iteration's counter.
        screen->setButtonDelegate(&counter, true);
        app().handleBack();
        EXPECT_EQ(counter.clicks, c.clicks);
        EXPECT_EQ(app().getDialogManager()->getQueuedCount(), c.boxes);
        // A second back while the box is queued adds none.
        if (c.boxes == 1 && c.clicks.empty()) {
            // Limited to screens without a button to press, where the back key does nothing but
            // ask.
            app().handleBack();
            EXPECT_EQ(app().getDialogManager()->getQueuedCount(), 1u);
        }
        // Closes the exit box, if there is one, so that the next case starts with an empty queue.
        app().getDialogManager()->closeAll(false);
        frames(20);
        EXPECT_FALSE(app().isExitBoxShowing());
        // The counter ends with this iteration while the screen may live on, so its buttons must
        // not keep pointing to it.
        screen->setButtonDelegate(nullptr, true);
    }
}
