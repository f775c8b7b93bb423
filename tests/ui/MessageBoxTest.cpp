// The message box on its own and through a dialog queue: result codes of its
// buttons, the back key and the closes without animation, the button modes,
// where the message and the price go in the message field, the backdrop over
// the current screen, a layout without a message field, and the pool.
#include "MessageBoxTestSupport.h"
#include "UiTestSupport.h"

#include "graphics/FontManager.h"
#include "resources/ImageManager.h"
#include "ui/PriceTag.h"
#include "support/BuildPaths.h"
#include "support/FixedAdvanceFont.h"
#include "support/SizedImage.h"
#include "ui/DialogDelegate.h"
#include "ui/DialogLayoutDelegate.h"
#include "ui/DialogManager.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/JMessageBoxManager.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Attaches dialogs to its own root and notes every close with the box's result.
class Asker : public DialogDelegate, public DialogLayoutDelegate, public DialogManager::Host {
public:
    void dialogDidClose(Dialog* dialog, uint64_t tag) override
    {
        // The text is built during the callback, so an entry keeps the result as it stood at that
        // moment, even if the box is shown again later and its result reset.
        closes.push_back(describeClose(dialog, tag));
    }
    // The dialog becomes a child of `root`, so a shown box gets its updates only when a test
    // updates `root`; `frames` does that.
    void showDialog(Dialog* dialog, uint64_t) override { root.addChild(dialog, 0, true); }
    void hideDialog(Dialog* dialog, uint64_t) override
    {
        if (dialog != nullptr)
            dialog->detachFromParent();
    }
    // Both answers are fixed at true, so the host gives the queue no reason to hold a dialog back.
    bool hasCurrentScreen() const override { return true; }
    bool canShowDialogs() const override { return true; }

    Widget root;
    std::vector<std::string> closes;
};

// Each test gets its own queue, with `asker` as its host. Boxes are shown either directly with
// `show`, when only their layout matters, or through `manager` and `frames`, when closes and
// results matter.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Design and window have the same size, so the numbers in the layouts can be compared
        // directly with the frames the tests read back.
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1024, 768);
        auto fonts = std::make_unique<FontManager>();
        fonts->addFont("test", std::make_unique<FixedAdvanceFont>());
        app().setFontManager(std::move(fonts));
        // Pictures are registered under the exact names the widgets ask for, so their reference
        // counts can be followed without picture files.
        addPicture(JMessageBox::kBackdropImage, 8, 8);
        addPicture(PriceTag::kDefaultIcon, 32, 32);
        addPicture("shop/coin.png", 64, 32);
        manager.setHost(&asker);
    }

    Application& app() { return env.application(); }
    void addPicture(const std::string& name, float width, float height)
    {
        app().getImageManager()->addImage(name, std::make_unique<SizedImage>(width, height, name));
    }
    unsigned references(const std::string& name) { return app().getImageManager()->getReferenceCount(name); }

    // A box of the layout file "mb/box.xml" with that content.
    std::unique_ptr<JMessageBox> makeBox(const std::string& content)
    {
        env.writeLayout("mb/box.xml", content);
        // Every call writes the same path. Without the purge, a test that makes several boxes
        // could get the parsed content of an earlier one.
        XmlDocumentCache::purge();
        return std::make_unique<JMessageBox>("mb/box.xml");
    }
    // Shown on its own, arranged once.
    static void show(JMessageBox& box)
    {
        // The box has to appear before it is updated. The update passes zero time, so it arranges
        // the box without moving any animation forward.
        box.willAppear();
        box.update(JTime());
    }
    template <class T = Widget>
    static T* part(JMessageBox& box, const std::string& name)
    {
        // Searches all levels below the box. The result is null both when the name is missing and
        // when the widget is of another type, so a test that is not sure of the part must check it
        // before use.
        return dynamic_cast<T*>(box.findChild(name, true));
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // One frame is 20 ms: the queue goes first, then the dialogs attached to `root`.
            // Twenty frames are thus 400 ms. The current screen of the application is not updated
            // here.
            manager.update(JTime::fromMilliseconds(20));
            asker.root.update(JTime::fromMilliseconds(20));
        }
    }

    // Members are destroyed in reverse order: the queue goes before the host it points to, and the
    // environment with the application goes last.
    UiEnvironment env;
    Asker asker;
    DialogManager manager;
};

} // namespace

TEST_F(MessageBoxTest, ButtonsBackKeyAndClosesSetTheResult)
{
    struct Case {
        const char* name;
        std::function<void(JMessageBox&)> act;
        std::string closed; // "tag:result", empty when the box stays up
    };
    // The lambda keeps only the button's name and looks the button up when it runs, because every
    // pass of the loop below has a new box.
    auto click = [](const char* button) {
        return [button](JMessageBox& box) { part<JButton>(box, button)->performClick(); };
    };
    // The number before the colon is the tag given to `enqueue`, the one after it the result. The
    // back key gives the same 4 as the close button, while "dismiss" closes the box with 0.
    const Case cases[] = {
        {"left", click("left"), "7:1"},
        {"middle", click("middle"), "7:2"},
        {"right", click("right"), "7:3"},
        {"close", click("close"), "7:4"},
        {"dismiss", click("dismiss"), "7:0"},
        {"back", [](JMessageBox& box) { box.onBack(); }, "7:4"},
        // A button that is not one of the box's answers changes nothing.
        {"other", [](JMessageBox& box) { box.onButtonClicked(part<JButton>(box, "other")); }, ""},
    };
    for (const Case& c : cases) {
        // Each case runs once without an animation and once with one, since a close may end at
        // once or only after some frames.
        for (const char* animate : {"", "animate=\"move_up\""}) {
            std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout(animate));
            asker.closes.clear();
            manager.enqueue(box.get(), &asker, &asker, 7);
            // 400 ms let an entry animation run before the button is pressed. The checks that
            // follow make sure the box is up and has no result yet, so that a later result can
            // only come from `act`.
            frames(20);
            ASSERT_EQ(manager.currentDialog(), box.get()) << c.name;
            EXPECT_EQ(box->getResult(), JMessageBox::kResultNone);
            c.act(*box);
            if (c.closed.empty()) {
                frames(20);
                EXPECT_TRUE(asker.closes.empty()) << c.name;
                EXPECT_EQ(manager.currentDialog(), box.get()) << c.name;
                EXPECT_EQ(box->getResult(), JMessageBox::kResultNone) << c.name;
                // The box is still up and is destroyed at the end of this pass. Emptying the queue
                // here lets the next pass start with nothing in it.
                manager.closeAll(true);
                continue;
            }
            // A second tap while it goes, with or without a dismiss
            // animation, changes nothing.
            part<JButton>(*box, "right")->performClick();
            // Right and left are both pressed, so whichever answer the case gave, a different one
            // is tried as well.
            part<JButton>(*box, "left")->performClick();
            frames(20);
            // The whole list is compared, so a second report of the same close would fail as well
            // as a wrong result.
            EXPECT_EQ(asker.closes, std::vector<std::string>{c.closed}) << c.name << " " << animate;
            EXPECT_TRUE(manager.isEmpty());
        }
    }
}

TEST_F(MessageBoxTest, ClosingEverythingAtOnceCountsAsClosed)
{
    std::unique_ptr<JMessageBox> shown = makeBox(messageBoxLayout());
    // Uses the file that `makeBox` has just written, so it must be constructed after that call.
    JMessageBox queued("mb/box.xml");
    manager.enqueue(shown.get(), &asker, &asker, 1);
    manager.enqueue(&queued, &asker, &asker, 2);
    // Three frames bring up the first box only; the second is still waiting when everything is
    // closed. Both must be reported with 4, in the order of the queue.
    frames(3);
    manager.closeAll(false);
    EXPECT_EQ(asker.closes, (std::vector<std::string>{"1:4", "2:4"}));
}

TEST_F(MessageBoxTest, ButtonModesShowTheAnswerButtons)
{
    struct Case {
        int mode;
        bool left, middle, right;
    };
    // Mode 3 has to stay last: it leaves all three buttons visible, and the check of the unknown
    // modes after the loop starts from that state.
    const Case cases[] = {
        {1, false, true, false},
        {2, true, false, true},
        {3, true, true, true},
    };
    std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout());
    show(*box);
    for (const Case& c : cases) {
        box->setButtonMode(c.mode);
        box->update(JTime());
        EXPECT_EQ(part(*box, "left")->isVisible(), c.left) << c.mode;
        EXPECT_EQ(part(*box, "middle")->isVisible(), c.middle) << c.mode;
        EXPECT_EQ(part(*box, "right")->isVisible(), c.right) << c.mode;
        // The close and dismiss buttons are not answers, so no mode may hide them.
        EXPECT_TRUE(part(*box, "close")->isVisible());
        EXPECT_TRUE(part(*box, "dismiss")->isVisible());
    }
    // Any other mode leaves the buttons as they are.
    for (int mode : {0, 4, -1}) {
        box->setButtonMode(mode);
        box->update(JTime());
        EXPECT_TRUE(part(*box, "left")->isVisible()) << mode;
        EXPECT_TRUE(part(*box, "middle")->isVisible()) << mode;
        EXPECT_TRUE(part(*box, "right")->isVisible()) << mode;
    }
}

TEST_F(MessageBoxTest, TextsGoToTheirLabelsAsKeys)
{
    std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout());
    box->setText(JMessageBox::kTextMessage, "HELLO");
    box->setText(JMessageBox::kTextLeft, "MESSAGEBOX_YES");
    box->setText(JMessageBox::kTextMiddle, "DISMISS");
    box->setText(JMessageBox::kTextRight, "MESSAGEBOX_NO");
    // This number belongs to none of the four texts. The call must be harmless, and the checks
    // below would show if it had replaced one of them.
    box->setText(9, "nowhere");
    show(*box);
    const char* labels[] = {"message", "left_text", "middle_text", "right_text"};
    const char* texts[] = {"HELLO", "MESSAGEBOX_YES", "DISMISS", "MESSAGEBOX_NO"};
    for (int i = 0; i < 4; ++i) {
        Label* label = part<Label>(*box, labels[i]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), texts[i]);
        // These texts are set as keys, unlike the price, which is a literal.
        EXPECT_TRUE(label->isTextId());
    }
}

TEST_F(MessageBoxTest, TheMessageAndThePriceAreCentredInTheField)
{
    // "aaaa" is one line of 40 x 20; at 340 seven of them go on a line, so 63
    // wrap to 9 lines.
    std::string longText;
    // Seven words with six spaces take 7 x 40 + 6 x 10 = 340, exactly the width of the message; an
    // eighth would need 390. So 63 words make 9 lines, 180 high.
    for (int i = 0; i < 63; ++i)
        longText += i == 0 ? "aaaa" : " aaaa";
    // Both places are relative to the message field, which is 360 x 200. The message keeps its x
    // of 10 and width of 340 from the layout, but its y of 5 is replaced by the centring.
    struct Case {
        const char* name;
        std::string text;
        std::string price;
        std::string line;
        ofRectangle message;
        ofPoint price_at;
        bool priceShown;
    };
    const Case cases[] = {
        // Alone: (200 - 20) / 2.
        {"alone", "aaaa", "", "", {10, 90, 340, 20}, {0, 0, 0}, false},
        // With a price 20 high after a gap of one line: (200 - 60) / 2; the
        // price is centred under the message.
        {"price", "aaaa", "12", "", {10, 70, 340, 20}, {170, 110, 0}, true},
        // The label's own line height when it is larger than the font's.
        {"line", "aaaa", "12", "lineHeight=\"30\"", {10, 60, 340, 30}, {170, 120, 0}, true},
        // Too little room: the full 180 of text, the gap shrinks to half a
        // line: (200 - (10 + 20 + 180)) / 2.
        {"long", longText, "12", "", {10, -5, 340, 180}, {170, 185, 0}, true},
        // Longer than the field without a price: still its full height.
        {"long alone", longText + " " + longText, "", "", {10, -80, 340, 360}, {0, 0, 0}, false},
    };
    // The last two cases go beyond the field on purpose. With a full gap "long" would need 180 +
    // 20 + 20 = 220 of 200, hence the smaller gap. "long alone" has 126 words on 18 lines, 360
    // high, so its y is (200 - 360) / 2 = -80.
    for (const Case& c : cases) {
        std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout("", c.line));
        box->setText(JMessageBox::kTextMessage, c.text);
        box->setPrice(c.price);
        show(*box);
        EXPECT_EQ(part(*box, "message")->getFrame(), c.message) << c.name;
        PriceTag* tag = part<PriceTag>(*box, "price");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->isVisible(), c.priceShown) << c.name;
        if (c.priceShown) {
            EXPECT_EQ(tag->getText(), c.price) << c.name;
            EXPECT_FALSE(tag->getLabel().isTextId()) << c.name;
            // The tag is as wide as its icon alone, 20 after scaling to the line height, and the
            // text does not count. Its x is therefore 10 + (340 - 20) / 2 = 170.
            EXPECT_EQ(tag->getFrame(), ofRectangle(c.price_at.x, c.price_at.y, 20, 20)) << c.name;
        }
    }
}

TEST_F(MessageBoxTest, ThePriceTagShowsTheLightningWhateverItShowedBefore)
{
    std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout());
    box->setPrice("12");
    show(*box);
    PriceTag* tag = part<PriceTag>(*box, "price");
    ASSERT_NE(tag, nullptr);
    // The icon is changed after `show` because a tag takes a reference to its picture only while
    // its resources are loaded.
    tag->setIcon("shop/coin.png");
    EXPECT_EQ(references("shop/coin.png"), 1u);
    box->setPrice("15");
    box->update(JTime());
    EXPECT_EQ(tag->getIconPath(), PriceTag::kDefaultIcon);
    // Going back to the default icon must also release the other picture; a changed path alone
    // would leave its count at 1.
    EXPECT_EQ(references("shop/coin.png"), 0u);
    EXPECT_EQ(tag->getText(), "15");
    box->setPrice("");
    box->update(JTime());
    EXPECT_FALSE(tag->isVisible());
}

TEST_F(MessageBoxTest, ABoxWithoutMessageFieldStillShowsItsButtons)
{
    // There is no message field, price tag, right or close button here, so the setters below have
    // to cope with missing parts.
    std::unique_ptr<JMessageBox> box =
        makeBox("<Dialog name=\"plain\" width=\"300\" height=\"200\">"
                "<Text name=\"message\" x=\"7\" y=\"9\" width=\"100\" height=\"30\" font=\"test\"/>"
                "<Button name=\"middle\" x=\"100\" y=\"150\" width=\"100\" height=\"40\">"
                "<Text name=\"middle_text\" width=\"100\" height=\"40\" font=\"test\"/></Button>"
                "<Button name=\"left\" x=\"0\" y=\"150\" width=\"100\" height=\"40\"/>"
                "</Dialog>");
    box->setText(JMessageBox::kTextMessage, "HELLO");
    box->setText(JMessageBox::kTextMiddle, "DISMISS");
    box->setButtonMode(JMessageBox::kButtonsMiddle);
    box->setPrice("5");
    show(*box);
    EXPECT_EQ(part<Label>(*box, "middle_text")->getText(), "DISMISS");
    EXPECT_FALSE(part(*box, "left")->isVisible());
    // The message outside a field is neither filled nor placed.
    EXPECT_EQ(part<Label>(*box, "message")->getText(), "");
    // The frame is still the one from the layout; centring would have changed it.
    EXPECT_EQ(part(*box, "message")->getFrame(), ofRectangle(7, 9, 100, 30));

    // The same box, already shown on its own above, now goes through the queue to prove that its
    // answer button works in this layout too.
    manager.enqueue(box.get(), &asker, &asker, 3);
    frames(3);
    part<JButton>(*box, "middle")->performClick();
    frames(3);
    EXPECT_EQ(asker.closes, std::vector<std::string>{"3:2"});
}

TEST_F(MessageBoxTest, TheBlackPartCoversTheScreenAroundTheBox)
{
    std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout());
    show(*box);
    // The frame is in the box's coordinates, and the element has no size of its own in the layout.
    // With the box at (100, 50) it reaches from (-100, -50) to (1948, 1486) on the screen, more
    // than the 1024 x 768 needed.
    EXPECT_EQ(part(*box, "black")->getFrame(), ofRectangle(-200, -100, 2048, 1536));
}

TEST_F(MessageBoxTest, TheBackdropDimsTheCurrentScreenWhileTheBoxIsShown)
{
    env.writeLayout("layouts.xml", "<Layouts><Layout name=\"Screen\" xml=\"screen.xml\"/></Layouts>");
    env.writeLayout("screen.xml", "<Layout/>");
    app().loadLayouts();
    // The backdrop is attached to the application's current screen and not to `asker.root`, so
    // this test needs a real screen to be current.
    app().getLayoutSwitcher().switchImmediately("Screen");
    Layout* screen = app().getCurrentLayout();
    ASSERT_NE(screen, nullptr);

    std::unique_ptr<JMessageBox> box = makeBox(messageBoxLayout("animate=\"move_up\""));
    manager.enqueue(box.get(), &asker, &asker, 0);
    frames(2);
    // The reference leads into the box and is valid only as long as the box exists; nothing may
    // use it after the reset at the end.
    const BkgImage& backdrop = box->getBackdrop();
    ASSERT_EQ(backdrop.getParent(), screen);
    EXPECT_EQ(backdrop.getZOrder(), 2000);
    EXPECT_EQ(backdrop.getFrame(), ofRectangle(0, 0, 1024, 768));
    EXPECT_NE(backdrop.getImage(), nullptr);
    EXPECT_EQ(references(JMessageBox::kBackdropImage), 1u);
    // Fading in over 200 ms from the first frame on.
    EXPECT_LT(backdrop.getAlpha(), 0.2f);
    // Twelve more frames are 240 ms, longer than the whole fade. Since `frames` does not update
    // the screen, the fade cannot depend on the screen's own update.
    frames(12);
    EXPECT_FLOAT_EQ(backdrop.getAlpha(), 1.0f);

    part<JButton>(*box, "close")->performClick();
    // Only the dialog's side is updated, in a single step of 100 ms. The backdrop must already be
    // clear by then; the frames after it let the queue finish the close.
    asker.root.update(JTime::fromMilliseconds(100));
    EXPECT_FLOAT_EQ(backdrop.getAlpha(), 0.0f);
    frames(12);
    EXPECT_EQ(asker.closes, std::vector<std::string>{"0:4"});
    EXPECT_EQ(backdrop.getParent(), nullptr);
    EXPECT_EQ(backdrop.getImage(), nullptr);
    EXPECT_EQ(references(JMessageBox::kBackdropImage), 0u);

    // Shown again: the backdrop comes back, and a box destroyed while shown
    // leaves the screen and gives its picture back.
    manager.enqueue(box.get(), &asker, &asker, 0);
    frames(3);
    EXPECT_EQ(backdrop.getParent(), screen);
    // The 4 from the first showing must be gone, or a box that is used again would start with an
    // old answer.
    EXPECT_EQ(box->getResult(), JMessageBox::kResultNone);
    // Destroys the box while it is still shown. From here on only the screen and the reference
    // count can be asked, because the backdrop has gone with the box.
    box.reset();
    EXPECT_EQ(references(JMessageBox::kBackdropImage), 0u);
    EXPECT_TRUE(screen->getChildren().empty());
}

TEST_F(MessageBoxTest, ThePoolReusesBoxesByLayoutFile)
{
    JMessageBoxManager pool;
    JMessageBox* first = pool.spawn("");
    // Set so that the check after the reuse can show that a box comes back without its old id.
    first->setDialogId("no_mana");
    JMessageBox* second = pool.spawn("");
    JMessageBox* other = pool.spawn("mb/box.xml");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getPool(), &pool);
    // The empty name stays the key of the pool, although the box reads the default layout file.
    EXPECT_EQ(first->getLayoutFile(), "");
    EXPECT_EQ(first->getXmlFile(), JMessageBox::kDefaultLayoutFile);
    EXPECT_EQ(other->getXmlFile(), "mb/box.xml");
    EXPECT_EQ(pool.getInUse().at("").size(), 2u);
    EXPECT_TRUE(pool.getFree().empty());

    pool.release(first);
    // The repeated release must not add the box to the free list again, otherwise two later spawns
    // could hand out the same box. The size of 2 below covers this.
    pool.release(first);
    pool.release(second);
    // The entry itself disappears with its last box, so the maps hold no empty lists. That is also
    // why `getFree().empty()` can be used as a check.
    EXPECT_EQ(pool.getInUse().count(""), 0u);
    EXPECT_EQ(pool.getFree().at("").size(), 2u);
    // A box from elsewhere is left alone.
    JMessageBox stranger("");
    pool.release(&stranger);
    EXPECT_EQ(pool.getFree().at("").size(), 2u);

    JMessageBox* again = pool.spawn("");
    JMessageBox* againToo = pool.spawn("");
    // Both boxes must come back, but the order in which the pool hands them out is left open.
    EXPECT_TRUE((again == first && againToo == second) || (again == second && againToo == first));
    EXPECT_EQ(first->getDialogId(), "");
    EXPECT_TRUE(pool.getFree().empty());
    // The other layout file is a pool of its own.
    pool.release(other);
    EXPECT_EQ(pool.spawn("mb/box.xml"), other);
    // The only free box of this file was taken by the line before, so the pool has to make a new
    // one.
    EXPECT_NE(pool.spawn("mb/box.xml"), other);

    // Deleting the free boxes keeps the ones in use.
    pool.release(again);
    // The weak references must be made before the deletion, since `again` points to a destroyed
    // box after it.
    WeakRef<JMessageBox> gone(again);
    WeakRef<JMessageBox> kept(againToo);
    pool.deleteFree();
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(kept.get(), againToo);
    EXPECT_TRUE(pool.getFree().empty());
}

TEST_F(MessageBoxTest, TheSampleMessageBoxHasEveryPartInBothAspects)
{
    struct Aspect {
        const char* folder;
        unsigned width, height;
    };
    // The file and the design size change together. The window size stays as `SetUp` left it.
    for (const Aspect& aspect : {Aspect{"1024x768", 1024, 768}, Aspect{"320x568", 320, 568}}) {
        ScreenScaler::instance().setDesignSize(aspect.width, aspect.height);
        // Puts the bundle's layout for this aspect under the default name, which is the one a box
        // with an empty layout name reads.
        env.writeLayout(JMessageBox::kDefaultLayoutFile,
                        TempDir::read((BuildPaths::bundleDir() + "/aspect/") + aspect.folder + "/" +
                                      JMessageBox::kDefaultLayoutFile));
        // Both aspects use the same file name, so without the purge the second pass could test the
        // first layout again.
        XmlDocumentCache::purge();
        JMessageBox box("");
        show(box);
        // Stops here if the layout could not be read, as every later check would then fail for
        // that same reason.
        ASSERT_TRUE(box.isXmlLoaded()) << aspect.folder;
        const ofRectangle frame = box.getSavedFrame();
        EXPECT_GE(frame.x, 0) << aspect.folder;
        EXPECT_LE(frame.x + frame.width, aspect.width) << aspect.folder;
        EXPECT_LE(frame.y + frame.height, aspect.height) << aspect.folder;
        ASSERT_NE(part(box, "message_field"), nullptr) << aspect.folder;
        // Searched from the field and not from the box, because a message outside the field is
        // never filled.
        EXPECT_NE(dynamic_cast<Label*>(part(box, "message_field")->findChild("message", true)), nullptr);
        EXPECT_NE(JMessageBox::findPriceTag(part(box, "message_field"), "price", true), nullptr);
        for (const char* name : {"left_text", "middle_text", "right_text"})
            EXPECT_NE(part<Label>(box, name), nullptr) << aspect.folder << " " << name;
        for (const char* name : {"left", "middle", "right", "close"})
            EXPECT_NE(part<JButton>(box, name), nullptr) << aspect.folder << " " << name;
    }
    for (const char* resolution : {"1024x768", "2048x1536", "640x1136"}) {
        for (const char* picture : {"message_box/semiblack.png", "message_box/button.png", "message_box/close.png",
                                    "shop/lightning.png", "dialogs/panel.png"}) {
            std::string path = (BuildPaths::bundleDir() + "/resolution/") + resolution + "/" + picture;
            // Only tests that the file has content; the picture is not decoded.
            EXPECT_FALSE(TempDir::read(path).empty()) << path;
        }
    }
}
