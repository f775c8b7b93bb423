// Labels with the fixed-advance font registered as "test": sizing, wrapping,
// shadows, alpha, the run cache, property and version labels, and the dump.
#include "UiTestSupport.h"

#include "graphics/FontManager.h"
#include "graphics/ofGraphics.h"
#include "support/DrawRecorder.h"
#include "support/FixedAdvanceFont.h"
#include "ui/Label.h"
#include "ui/PropertyLabel.h"
#include "ui/VersionWidget.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Members are destroyed in reverse order of declaration, so root and its labels go first, while
// the recorder and the environment with its font manager still exist. Keep root last when adding
// members.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drawing state is reached through free functions and outlives the fixture, so it is
        // reset both before and after a test. Otherwise a colour or tint left by one test could
        // change the values another one records.
        ofResetDrawingState();
        ScreenScaler::instance().setDesignSize(1024, 768);
        auto fonts = std::make_unique<FontManager>();
        auto font = std::make_unique<FixedAdvanceFont>();
        testFont = font.get();
        fonts->addFont("test", std::move(font));
        env.application().setFontManager(std::move(fonts));
    }
    void TearDown() override { ofResetDrawingState(); }

    // The widgets of a layout made of the given children, appeared.
    Widget& load(const std::string& children)
    {
        // Each call writes the same file name again, and root reads it straight afterwards. The
        // children sit in a 1024 by 768 parent, the same as the design size set in SetUp.
        env.writeLayout("labels_unit.xml", "<Widget width=\"1024\" height=\"768\">" + children + "</Widget>");
        root.loadXmlFile("labels_unit.xml");
        root.willAppear();
        return root;
    }
    template <class T = Label>
    T& child(const char* name)
    {
        T* found = dynamic_cast<T*>(root.findChild(name, true));
        EXPECT_NE(found, nullptr) << name;
        static T none;
        return found != nullptr ? *found : none;
    }
    // The strings drawn since the recorder was last cleared, in drawing order. Count checks rely
    // on a clear, or on nothing having been rendered before.
    std::vector<DrawRecorder::Op> strings() const { return recorder.ofKind(DrawRecorder::Kind::String); }

    UiEnvironment env;
    FixedAdvanceFont* testFont = nullptr;
    DrawRecorder recorder;
    Widget root;
};

} // namespace

TEST_F(LabelTest, SizesItselfToItsText)
{
    // The font advances 10 per character and its lines are 20 high. "aaa bbb ccc" is 110 wide, so
    // a width of 100 breaks it before "ccc" and gives 2 lines, height 40. Without a width it stays
    // on one line, 110 by 20. At width 40 each word takes a line, and 3 lines of lineHeight 30
    // make 90.
    load("<Text name=\"wide\" font=\"test\" width=\"100\" text=\"aaa bbb ccc\"/>"
         "<Text name=\"free\" font=\"test\" text=\"aaa bbb ccc\"/>"
         "<Text name=\"tall\" font=\"test\" width=\"40\" lineHeight=\"30\" text=\"aaa bbb ccc\"/>"
         "<Text name=\"nofont\" font=\"nope\" width=\"10\" text=\"aaa bbb\"/>"
         "<Text name=\"flat\" font=\"test\" width=\"30\" no_format=\"1\" text=\"aaa bbb\"/>");
    EXPECT_EQ(child("wide").getFrame(), ofRectangle(0, 0, 100, 40));
    EXPECT_EQ(child("wide").getWrappedText(), "aaa bbb\nccc");
    EXPECT_EQ(child("free").getFrame(), ofRectangle(0, 0, 110, 20));
    EXPECT_EQ(child("tall").getFrame().height, 90);
    // With an unknown font there is nothing to measure: the given width stays and the height is 0.
    // A no_format label is not measured either, so its bounds are empty.
    EXPECT_EQ(child("nofont").getFrame(), ofRectangle(0, 0, 10, 0));
    EXPECT_EQ(child("flat").getTextBounds(), ofRectangle());
    EXPECT_EQ(child("flat").getFrame().height, 0);
}

TEST_F(LabelTest, DrawsWhatItCan)
{
    // "zero" has a height but no width, unlike "free" in the test above, which has neither and
    // sizes itself to its text.
    load("<Text name=\"zero\" font=\"test\" height=\"50\" text=\"abc\"/>"
         "<Text name=\"flat\" font=\"test\" width=\"30\" height=\"100\" no_format=\"1\" align=\"NW\" text=\"aaa bbb\"/>"
         "<Text name=\"nofont\" width=\"30\" height=\"30\" text=\"abc\"/>");
    child("zero").render();
    child("nofont").render();
    EXPECT_TRUE(strings().empty());
    EXPECT_EQ(child("zero").getDisplayText(), "");

    child("flat").render();
    ASSERT_EQ(strings().size(), 1u);
    // With no_format the text goes out as one string, although its 70 units do not fit the width
    // of 30.
    EXPECT_EQ(strings()[0].text, "aaa bbb");
}

TEST_F(LabelTest, ShadowIsDrawnFirstInItsColour)
{
    // "dy" sets dyShadow alone and is drawn once, without a shadow. "both" also gives dxShadow and
    // a shadow colour. An explicit dxShadow of 0 still counts, and the shadow then lies straight
    // below the text.
    load("<Text name=\"dy\" font=\"test\" width=\"100\" height=\"20\" align=\"NW\" dyShadow=\"2\" text=\"a\"/>"
         "<Text name=\"both\" font=\"test\" width=\"100\" height=\"20\" align=\"NW\" dxShadow=\"0\" dyShadow=\"2\" "
         "colorShadow=\"ff00ff00\" color=\"ffff0000\" text=\"{{color=ff0000ff}}b{{/color}}c\"/>");
    child("dy").render();
    ASSERT_EQ(strings().size(), 1u);
    recorder.clear();

    // Built on the first frame, drawn from the cache on the second: the same strokes.
    for (int frame = 0; frame < 2; ++frame) {
        recorder.clear();
        child("both").render();
        std::vector<DrawRecorder::Op> drawn = strings();
        // The markup splits the text into two runs, "b" and "c", and each is drawn once for the
        // shadow and once for the text: 4 strings.
        ASSERT_EQ(drawn.size(), 4u) << frame;
        // The shadow: the marked word keeps its own colour, the rest takes the shadow's.
        EXPECT_EQ(drawn[0].text, "b");
        // values holds red, green, blue and alpha from 0 to 1, while the layout writes colours as
        // alpha, red, green, blue. So ff0000ff is blue and shows up in values[2].
        EXPECT_FLOAT_EQ(drawn[0].values[2], 1.0f);
        EXPECT_FLOAT_EQ(drawn[0].rect.y, 2);
        // "c" starts one advance of 10 to the right of "b".
        EXPECT_FLOAT_EQ(drawn[1].rect.x, 10);
        EXPECT_EQ(drawn[1].text, "c");
        EXPECT_FLOAT_EQ(drawn[1].values[1], 1.0f);
        EXPECT_FLOAT_EQ(drawn[1].values[0], 0.0f);
        // Then the text, 2 higher.
        EXPECT_FLOAT_EQ(drawn[2].rect.y, 0);
        EXPECT_EQ(drawn[3].text, "c");
        EXPECT_FLOAT_EQ(drawn[3].values[0], 1.0f);
        EXPECT_FLOAT_EQ(drawn[3].values[1], 0.0f);
    }
    EXPECT_EQ(child("both").getLayoutCount(), 1u);
}

TEST_F(LabelTest, AlphaAppliesToTheTextColourAndAsTint)
{
    load("<Text name=\"half\" font=\"test\" width=\"100\" height=\"20\" color=\"ff336699\" text=\"a\"/>");
    Label& label = child("half");
    label.setAlpha(0.5f);
    // 0.5 of 255 is 127.5, cut to 127, or 0x7F. setAlpha changes the alpha byte of the widget's
    // white colour and leaves the text colour as the layout gave it.
    EXPECT_EQ(label.getColor(), 0x7FFFFFFFu);
    EXPECT_EQ(label.getTextColor(), 0xFF336699u);
    label.render();
    std::vector<DrawRecorder::Op> tints = recorder.ofKind(DrawRecorder::Kind::PushTint);
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_NEAR(tints[0].values[3], 127.0f / 255.0f, 1e-5f);
    ASSERT_EQ(strings().size(), 1u);
    // Alpha byte 127 under a tint of 127: about a quarter.
    EXPECT_NEAR(strings()[0].values[3], (127.0f / 255.0f) * (127.0f / 255.0f), 1e-5f);
    EXPECT_NEAR(strings()[0].values[0], 0x33 / 255.0f, 1e-5f);
}

TEST_F(LabelTest, RunsAreRebuiltOnlyAfterTextOrLayoutChanges)
{
    load("<Text name=\"l\" font=\"test\" width=\"100\" height=\"40\" text=\"aaa bbb\"/>");
    Label& label = child("l");
    // One frame as the labels see it: the whole tree is updated first, then this label is drawn.
    auto frame = [&]() {
        root.update(JTime::fromMilliseconds(16));
        label.render();
    };
    frame();
    EXPECT_EQ(label.getLayoutCount(), 1u);
    // Colour and alpha do not affect where the runs lie, so two more frames still use the first
    // layout.
    label.setColor(0xFF00FF00u);
    label.setAlpha(0.5f);
    frame();
    frame();
    EXPECT_EQ(label.getLayoutCount(), 1u);

    unsigned expected = 1;
    // Each change affects the wrapping, the position or the font of the runs and costs one new
    // layout. The count starts at 1 and five of the six steps raise it, so it ends at 6.
    std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"setText", [&] { label.setText(false, "ccc"); }},
        {"setFont", [&] { label.setFont("other"); }},
        {"setFont back", [&] { label.setFont("test"); }},
        {"setLineHeight", [&] { label.setLineHeight(25); }},
        {"setAlign", [&] { label.setAlign(0x211); }},
        {"size", [&] { label.setFrame(ofRectangle(0, 0, 120, 40)); }},
    };
    for (auto& [name, change] : changes) {
        change();
        frame();
        // The second frame has no change before it, so a count that rose by 2 would mean the runs
        // are rebuilt on every frame.
        frame();
        if (name != "setFont")  // no such font: nothing is laid out
            ++expected;
        EXPECT_EQ(label.getLayoutCount(), expected) << name;
    }
    // The same values again change nothing.
    label.setText(false, "ccc");
    label.setAlign(0x211);
    label.setLineHeight(25);
    frame();
    EXPECT_EQ(label.getLayoutCount(), expected);
}

TEST_F(LabelTest, PropertyAndVersionLabels)
{
    // The version is set before the layout is loaded, so the label finds it whenever it reads it.
    // It replaces the text given in the layout.
    env.device().version = "9.8.7";
    // "p" lies one unnamed widget below "holder", so "$title" has to be found past its direct
    // parent. Without the dollar sign the text is taken literally, and a property that nobody has
    // gives an empty text.
    load("<Widget name=\"holder\"><Properties><Property key=\"title\">HELLO</Property></Properties>"
         "  <Widget><PropertyText name=\"p\" font=\"test\" text=\"$title\"/></Widget>"
         "  <PropertyText name=\"plain\" font=\"test\" text=\"title\"/>"
         "  <PropertyText name=\"none\" font=\"test\" text=\"$nothing\"/>"
         "</Widget>"
         "<VersionWidget name=\"v\" font=\"test\" text=\"IGNORED\" screen_align=\"NW\"/>");
    EXPECT_EQ(child<PropertyLabel>("p").getDisplayText(), "HELLO");
    EXPECT_TRUE(child<PropertyLabel>("p").isTextId());
    EXPECT_EQ(child<PropertyLabel>("plain").getDisplayText(), "title");
    EXPECT_EQ(child<PropertyLabel>("none").getText(), "");
    EXPECT_EQ(child<VersionWidget>("v").getDisplayText(), "9.8.7");
    EXPECT_EQ(child<VersionWidget>("v").getAlign(), 0x211u);

    std::string dump;
    dumpWidgetTree(child<PropertyLabel>("p"), 0, dump);
    EXPECT_NE(dump.find("PropertyLabel name=\"p\""), std::string::npos) << dump;
    EXPECT_NE(dump.find(" font=test text=\"HELLO\""), std::string::npos) << dump;
}

TEST_F(LabelTest, DumpEscapesTheText)
{
    load("<Text name=\"q\" font=\"test\" width=\"30\" height=\"50\"/>");
    child("q").setText(false, "a \"b\"\nc");
    child("q").wrapText(true, 0);
    std::string dump;
    dumpWidgetTree(child("q"), 0, dump);
    // Quotes and line breaks are written as backslash sequences, which keeps a widget's text on
    // one line of the dump. The text appears as it was set: the single break is the one from the
    // string, although 30 units hold just 3 characters.
    EXPECT_NE(dump.find(" font=test text=\"a \\\"b\\\"\\nc\""), std::string::npos) << dump;
}
