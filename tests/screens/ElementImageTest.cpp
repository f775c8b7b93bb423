// The element picture: geometry, drawing order, styles and caption fonts.
#include "ScreensTestSupport.h"
#include "support/BuildPaths.h"

#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingImage.h"
#include "model/Game.h"
#include "resources/Localization.h"
#include "screens/ElementImage.h"
#include "support/DrawRecorder.h"
#include "support/SizedImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = DrawRecorder::Kind;
using Style = ElementBorderStyle;

// The names of the pictures drawn, with "text" for each caption run.
std::vector<std::string> drawnNames(const DrawRecorder& recorder)
{
    std::vector<std::string> names;
    for (const DrawRecorder::Op& op : recorder.ops()) {
        if (op.kind == Kind::Image)
            names.push_back(op.text);
        else if (op.kind == Kind::String)
            names.push_back("text");
    }
    return names;
}

Game::ElementInfo record(const std::string& name, const std::string& group, bool quest)
{
    return Game::ElementInfo(LogicElementInfo(name, group, false, false, "", "", quest));
}

} // namespace

TEST(ElementImage, GeometryScaleAndFlip)
{
    ScreensEnvironment env;
    ElementImage image("Fire", "");
    EXPECT_EQ(image.getName(), "Fire");
    EXPECT_EQ(image.getFrame(), ofRectangle(0, 0, 80, 100));
    EXPECT_EQ(image.getPictureOffset().x, 10.0f);
    EXPECT_EQ(image.getPictureOffset().y, 15.0f);
    EXPECT_EQ(image.getCaptionRect(), ofRectangle(13, 67, 56, 24));
    EXPECT_EQ(image.getCaptionText(), "Fire");
    EXPECT_EQ(image.getCaptionColor(), 0xFF102030u);

    ElementImage plain("Fire", "plain");
    plain.setNameShown(false);
    plain.refresh();
    EXPECT_EQ(plain.getPictureOffset().x, 10.0f);
    EXPECT_EQ(plain.getPictureOffset().y, 20.0f);
    // The frame set by the constructor stays through refreshes.
    plain.setFrame(ofRectangle(5, 5, 40, 50));
    plain.refresh();
    EXPECT_EQ(plain.getFrame(), ofRectangle(5, 5, 40, 50));

    // The larger ratio of frame to border scales everything.
    for (const ofRectangle& frame : {ofRectangle(0, 0, 160, 100), ofRectangle(0, 0, 160, 200)}) {
        plain.setFrame(frame);
        DrawRecorder recorder;
        plain.draw();
        auto scales = recorder.ofKind(Kind::Scale);
        ASSERT_EQ(scales.size(), 1u);
        EXPECT_EQ(scales[0].values[0], 2.0f);
        EXPECT_EQ(scales[0].values[1], 2.0f);
        EXPECT_EQ(recorder.ofKind(Kind::PushMatrix).size(), recorder.ofKind(Kind::PopMatrix).size());
    }

    // Mirrored: each region's source has a negated width, the destinations stay.
    DrawRecorder straight;
    plain.draw();
    auto unflipped = straight.ofKind(Kind::Image);
    straight.clear();
    plain.setFlipX(true);
    plain.draw();
    auto flipped = straight.ofKind(Kind::Image);
    ASSERT_EQ(flipped.size(), unflipped.size());
    ASSERT_GE(flipped.size(), 3u); // shadow, border, picture
    for (size_t i = 0; i < flipped.size(); ++i) {
        EXPECT_EQ(flipped[i].rect, unflipped[i].rect) << flipped[i].text;
        EXPECT_EQ(flipped[i].source.width, -unflipped[i].source.width) << flipped[i].text;
        EXPECT_EQ(flipped[i].source.x, unflipped[i].source.x + unflipped[i].source.width) << flipped[i].text;
    }
    EXPECT_EQ(unflipped[2].text, "elements/atlas.png");
    EXPECT_EQ(unflipped[2].rect, ofRectangle(10, 20, 60, 60));
}

TEST(ElementImage, DrawOrderTransparencyAndEditions)
{
    ScreensEnvironment env;
    env.addFont("small", 20);
    env.device().gameId = "ZembleTarrow";
    Game::ElementInfo quest = record("Quest", "Fire", true);
    ElementImage image(&quest);
    image.setSelected(true);
    EXPECT_TRUE(image.isSubstrateShown());

    DrawRecorder recorder;
    image.draw();
    EXPECT_EQ(drawnNames(recorder),
              (std::vector<std::string>{"elements/substrate.png", "elements/shadow.png", "elements/solid.png",
                                        "elements/atlas.png", "text", "elements/overflow.png", "elements/select.png",
                                        "elements/second.png"}));
    // The substrate is tinted with the group's colour and stretched over the border.
    auto ops = recorder.ops();
    const DrawRecorder::Op* tint = nullptr;
    for (const DrawRecorder::Op& op : ops) {
        if (op.kind == Kind::Color)
            tint = &op;
        if (op.kind == Kind::Image)
            break;
    }
    ASSERT_NE(tint, nullptr);
    EXPECT_NEAR(tint->values[0] * 255.0f, 0x33, 0.5);
    EXPECT_NEAR(tint->values[1] * 255.0f, 0x66, 0.5);
    EXPECT_NEAR(tint->values[2] * 255.0f, 0x99, 0.5);
    EXPECT_EQ(recorder.ofKind(Kind::Image)[0].rect, ofRectangle(0, 0, 80, 100));
    // The second redraw draws the cached caption again.
    recorder.clear();
    image.draw();
    EXPECT_EQ(drawnNames(recorder).size(), 8u);

    // Transparency: no shadow, border or overflow; laid out as Solid.
    env.device().gameId = "ZembleOrin";
    ElementImage clear("Fire", "");
    clear.setBorderStyle(Style::Transparency);
    clear.refresh();
    EXPECT_FALSE(clear.isSubstrateShown());
    EXPECT_EQ(clear.getPictureOffset().y, 15.0f);
    EXPECT_EQ(clear.getCaptionRect(), ofRectangle(13, 67, 56, 24));
    recorder.clear();
    clear.draw();
    EXPECT_EQ(drawnNames(recorder), (std::vector<std::string>{"elements/atlas.png", "text"}));

    // Another edition: no substrate, even with a record.
    ElementImage orin(&quest);
    recorder.clear();
    orin.draw();
    EXPECT_EQ(drawnNames(recorder).front(), "elements/shadow.png");

    // A style without a border picture draws nothing at all.
    ElementImage bare("Fire", "");
    bare.setBorderStyle(Style::NoPair);
    bare.refresh();
    recorder.clear();
    bare.draw();
    EXPECT_EQ(recorder.size(), 0u);

    // No picture and no font: the frame is still drawn, no caption.
    env.fonts().removeFont("small");
    ElementImage unknown("Nobody", "");
    recorder.clear();
    unknown.draw();
    EXPECT_EQ(drawnNames(recorder),
              (std::vector<std::string>{"elements/shadow.png", "elements/solid.png", "elements/overflow.png"}));
}

TEST(ElementImage, StylesFollowTheRecordAndCaptions)
{
    ScreensEnvironment env;
    env.application().createConfig();
    Config& config = *env.application().getConfig();
    config.setString(cfgkey::initgame_params_final, std::to_string(env.application().getCurrentTime() + 3600));

    // Built from a name, the style set by code stays.
    ElementImage named("Fire", "");
    named.setBorderStyle(Style::Final);
    named.refresh();
    named.draw();
    EXPECT_EQ(named.getBorderStyle(), Style::Final);
    EXPECT_EQ(named.getCaptionColor(), 0xFF405060u);

    // Built from a record, the element's own style returns at the next draw.
    Game::ElementInfo fire = record("Fire", "Fire", false);
    ElementImage shown(&fire);
    shown.setBorderStyle(Style::Ghost);
    shown.draw();
    EXPECT_EQ(shown.getBorderStyle(), Style::Solid);
    fire.setFinal(true);
    shown.draw();
    EXPECT_EQ(shown.getBorderStyle(), Style::Final);
    EXPECT_EQ(shown.getBorderRegion().getImage()->getWidth(), 80.0f);

    // A ghost shows the localised "LOCKED".
    Localization localization((BuildPaths::bundleDir() + "/localization"), "EN");
    localization.setLanguage("EN", nullptr);
    Localization::setInstance(&localization);
    Game::ElementInfo ghost = record("Water", "Water", false);
    ghost.setGhostTime(env.application().getCurrentTime() + 60);
    ElementImage locked(&ghost);
    EXPECT_EQ(locked.getBorderStyle(), Style::Ghost);
    EXPECT_EQ(locked.getCaptionText(), localization.getString("LOCKED"));
    EXPECT_NE(locked.getCaptionText(), "LOCKED");
    Localization::setInstance(nullptr);

    // A record the game state does not keep has no style of its own.
    LogicElementInfo logic("Fire", "Fire", false, false, "", "", false);
    ElementImage other(&logic, "other");
    other.setBorderStyle(Style::Shadow);
    other.refresh();
    EXPECT_EQ(other.getBorderStyle(), Style::Shadow);
    EXPECT_EQ(other.getCaptionText(), "");

    std::string dump;
    shown.describe(dump);
    EXPECT_EQ(dump.rfind(" element=Fire style=4 screen=", 0), 0u) << dump;
    EXPECT_EQ(dump.find(" selected="), std::string::npos) << dump;
    // The selection frame, drawn over the caption, is in the dump.
    shown.setSelected(true);
    dump.clear();
    shown.describe(dump);
    EXPECT_EQ(dump.substr(dump.size() - 11), " selected=1") << dump;
}

TEST(ElementImage, CaptionFontLevels)
{
    ScreensEnvironment env;
    FixedAdvanceFont* small = env.addFont("small", 20);
    FixedAdvanceFont* verySmall = env.addFont("verysmall", 10);
    FixedAdvanceFont* smallest = env.addFont("veryverysmall", 8);

    // The caption rectangle is 56 wide (five characters) and 24 high.
    struct Case {
        const char* name;
        int level;
        const char* text;
    };
    for (const Case& c : {Case{"Fire", 0, "Fire"}, Case{"Two words", 1, "Two\nwords"},
                          Case{"One two three", 2, "One\ntwo\nthree"}}) {
        ElementImage image(c.name, "");
        EXPECT_EQ(image.getCaptionFontLevel(), c.level) << c.name;
        EXPECT_EQ(image.getCaptionText(), c.text) << c.name;
        EXPECT_EQ(image.getCaptionFont(), small);
        EXPECT_EQ(image.getSmallCaptionFont(), verySmall);
        EXPECT_EQ(image.getSmallestCaptionFont(), smallest);
    }
    ElementImage three("One two three", "");
    DrawRecorder recorder;
    three.draw();
    EXPECT_EQ(smallest->draws, 3);
    EXPECT_EQ(small->draws + verySmall->draws, 0);

    // The fonts are forgotten when the widget disappears and looked up again
    // at the next caption layout.
    three.willAppear();
    three.didAppear();
    three.willDisappear();
    three.didDisappear();
    EXPECT_EQ(three.getCaptionFont(), nullptr);
    EXPECT_EQ(three.getSmallestCaptionFont(), nullptr);
    FixedAdvanceFont* wider = env.addFont("veryverysmall", 8);
    three.willAppear();
    EXPECT_EQ(three.getSmallestCaptionFont(), wider);

    // With "element" configured it is the only caption font.
    FixedAdvanceFont* element = env.addFont("element", 20);
    ElementImage one("One two three", "");
    EXPECT_EQ(one.getCaptionFont(), element);
    EXPECT_EQ(one.getSmallCaptionFont(), nullptr);
    EXPECT_EQ(one.getSmallestCaptionFont(), nullptr);
    EXPECT_EQ(one.getCaptionFontLevel(), 0);
}

// A name with a word wider than the caption is hyphenated between its
// syllables, in its caption font: never drawn smaller, never broken where a
// word has no syllable break.
TEST(ElementImage, AWordWiderThanTheCaptionBreaksBetweenSyllables)
{
    ScreensEnvironment env;
    env.addFont("element", 20);
    // Without a picture of its own the caption is as wide as the border: 80,
    // eight characters.
    struct Case {
        const char* name;
        const char* text;
        const char* dump;
    };
    for (const Case& c : {Case{"Big fire", "Big fire", " lines=1 captionfont=element"},
                          Case{"Big old fire", "Big old\nfire", " lines=2 captionfont=element"},
                          Case{"Electricity", "Elec-\ntricity", " lines=2 captionfont=element"},
                          Case{"Philosophers stone", "Philo-\nsophers\nstone", " lines=3 captionfont=element"},
                          Case{"Xxxxxxxxxxx", "Xxxxxxxx\nxxx", " broken=1 lines=2 captionfont=element"}}) {
        ElementImage image(c.name, "");
        EXPECT_EQ(image.getCaptionText(), c.text) << c.name;
        std::string dump;
        image.describe(dump);
        EXPECT_NE(dump.find(c.dump), std::string::npos) << c.name << ": " << dump;

        // Every line is drawn at the font's own size, inside the caption's width.
        DrawRecorder recorder;
        image.draw();
        image.draw();
        const ofRectangle rect = image.getCaptionRect();
        const std::vector<DrawRecorder::Op> lines = recorder.ofKind(Kind::String);
        ASSERT_FALSE(lines.empty()) << c.name;
        for (const DrawRecorder::Op& line : lines) {
            float left = 0, top = 0, right = 0, bottom = 0;
            const float width = static_cast<float>(line.text.size()) * FixedAdvanceFont::kAdvance;
            DrawRecorder::transformPoint(line.matrix, line.rect.x, line.rect.y, left, top);
            DrawRecorder::transformPoint(line.matrix, line.rect.x + width, line.rect.y, right, bottom);
            EXPECT_FLOAT_EQ(right - left, width) << c.name << ": " << line.text;
            EXPECT_GE(left, rect.x - 0.01f) << c.name << ": " << line.text;
            EXPECT_LE(right, rect.x + rect.width + 0.01f) << c.name << ": " << line.text;
        }
    }
}

// Kept to one line (the falling-element board's tiles), a name that fits
// stays whole and a wider one is cut between whole characters and ends with
// "...", drawn at the caption font's own size inside the line's width; the
// line stands in the band the frame has under the picture or, where it has
// none, hangs from where the name starts. Back to 0, the name wraps again.
TEST(ElementImage, AOneLineCaptionIsCutToItsWidth)
{
    {
        ScreensEnvironment env;
        env.addFont("element", 20);
        // The border is 80 x 100, a picture 60 x 60 (none for a name the
        // atlas lacks): a band of 20 under it.
        struct Case {
            const char* name;
            float width;
            const char* text;
            float top;
        };
        for (const Case& c : {Case{"Fire", 56, "Fire", 67}, Case{"One two three", 80, "One t...", 67},
                              Case{"Two words", 56, "Tw...", 67}, Case{"One two three", 70, "One...", 67},
                              Case{"Огонь и вода", 56, "Ог...", 37}}) {
            ElementImage image(c.name, "");
            image.setOneLineCaption(c.width);
            image.refresh();
            EXPECT_EQ(image.getCaptionText(), c.text) << c.name;
            EXPECT_EQ(image.getCaptionRect(), ofRectangle((80 - c.width) / 2 + 1, c.top, c.width, 24)) << c.name;
            std::string dump;
            image.describe(dump);
            EXPECT_NE(dump.find(" lines=1 captionfont=element"), std::string::npos) << dump;
            EXPECT_EQ(dump.find(" broken="), std::string::npos) << dump;
            DrawRecorder recorder;
            image.draw();
            image.draw();
            const std::vector<DrawRecorder::Op> lines = recorder.ofKind(Kind::String);
            ASSERT_FALSE(lines.empty()) << c.name;
            for (const DrawRecorder::Op& line : lines) {
                float left = 0, top = 0, right = 0, bottom = 0;
                const float width = FixedAdvanceFont::widestLine(line.text) * FixedAdvanceFont::kAdvance;
                DrawRecorder::transformPoint(line.matrix, line.rect.x, line.rect.y, left, top);
                DrawRecorder::transformPoint(line.matrix, line.rect.x + width, line.rect.y, right, bottom);
                EXPECT_FLOAT_EQ(right - left, width) << c.name;
                EXPECT_LE(right - left, c.width) << c.name;
            }
        }
    }
    // A frame as large as the picture has no band: the line hangs under it.
    ScreensEnvironment env(true, [](const std::string& name, float width, float height) {
        const bool frame = name == "elements/solid.png";
        return std::make_unique<SizedImage>(frame ? 60.0f : width, frame ? 60.0f : height, name);
    });
    env.addFont("element", 20);
    ElementImage hanging("Two words", "");
    hanging.setOneLineCaption(56);
    hanging.refresh();
    EXPECT_EQ(hanging.getCaptionRect(), ofRectangle(3, 57, 56, 20));
    EXPECT_EQ(hanging.getCaptionText(), "Tw...");
    hanging.setOneLineCaption(0);
    hanging.refresh();
    EXPECT_EQ(hanging.getCaptionText(), "Two\nwords");
}

TEST(BaseElementImage, NamesRecordsAndDelegate)
{
    ScreensEnvironment env;
    ElementImage empty("", "");
    EXPECT_EQ(empty.getName(), "empty");
    ElementImage named("Fire", "slot");
    EXPECT_EQ(named.getName(), "slot");

    Game::ElementInfo water = record("Water", "Water", false);
    ElementImage image(&water, "picture");
    EXPECT_EQ(image.getElementName(), "Water");
    // Only the name: the record stays and a refresh takes its name again.
    image.assignElementName("Fire");
    EXPECT_EQ(image.getElementName(), "Fire");
    EXPECT_EQ(image.getElement(), &water);
    image.refresh();
    EXPECT_EQ(image.getElementName(), "Water");
    // A name drops the record.
    image.setElementName("Fire");
    EXPECT_EQ(image.getElement(), nullptr);
    image.refresh();
    EXPECT_EQ(image.getElementName(), "Fire");
    image.setElement(nullptr);
    EXPECT_EQ(image.getElementName(), "");
    image.setElement(&water);
    EXPECT_EQ(image.getCaptionText(), "Water");
    EXPECT_FALSE(image.isSelected());
    image.setSelected(true);
    EXPECT_TRUE(image.isSelected());
}
