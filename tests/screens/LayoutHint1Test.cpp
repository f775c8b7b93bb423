// The first level's hint screen: the element from the message list or the
// last one shown, the question with its localised name (at most 127 bytes of
// valid UTF-8), the pulse and the glow, and its commands.
#include "HintTestSupport.h"

#include "screens/ElementImage.h"
#include "screens/LayoutHint1.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <string>

using namespace hinttest;

namespace {

const char* const kHint1Layout = "<Layout name=\"Hint1\">"
                                 "<Image name=\"glow\" width=\"100\" height=\"100\"/>"
                                 "<Image name=\"result\" x=\"10\" y=\"10\" width=\"48\" height=\"48\"/>"
                                 "<Image name=\"e1\" width=\"20\" height=\"20\"/>"
                                 "<Image name=\"e2\" width=\"20\" height=\"20\"/>"
                                 "<Text name=\"whatif\" width=\"200\" height=\"40\" text=\"HINT1_QUESTION\"/>"
                                 "</Layout>";

// Whether the text is whole UTF-8 sequences.
bool wholeUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

class LayoutHint1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.env.writeLayout("hint1.xml", kHint1Layout);
        world.services.texts = {{"HINT1_QUESTION", "What makes %s?"}, {"Steam", "Hot steam"}};
        screen.setXmlFile("hint1.xml");
    }
    void show(const std::string& queued)
    {
        if (!queued.empty())
            world.env.application().getMessageQueue().addMessage(LayoutHint1::kMessageList, queued);
        screen.willAppear();
    }
    void hide()
    {
        screen.willDisappear();
        screen.didDisappear();
    }
    std::string question() { return screen.findChildAs<Label>("whatif", true)->getText(); }

    HintWorld world;
    LayoutHint1 screen;
};

} // namespace

TEST_F(LayoutHint1Test, ShowsTheQueuedElementThenTheLastOne)
{
    // Neither a message nor a remembered element: no picture, the empty name.
    show("");
    EXPECT_EQ(screen.getResultPicture(), nullptr);
    EXPECT_EQ(question(), "What makes ?");
    hide();

    show("Steam");
    ASSERT_NE(screen.getResultPicture(), nullptr);
    EXPECT_EQ(screen.getResultPicture()->getElementName(), "Steam");
    EXPECT_EQ(screen.getResultPicture()->getParent(), screen.findChild("result", true));
    EXPECT_EQ(question(), "What makes Hot steam?");
    EXPECT_EQ(screen.getString("lastElementName"), "Steam");
    hide();
    EXPECT_EQ(screen.getResultPicture(), nullptr);
    EXPECT_TRUE(screen.findChild("result", true)->getChildren().empty());

    // Back again without a message: the same element.
    show("");
    ASSERT_NE(screen.getResultPicture(), nullptr);
    EXPECT_EQ(screen.getElementName(), "Steam");
    EXPECT_EQ(question(), "What makes Hot steam?");
    hide();
}

TEST_F(LayoutHint1Test, PicturesPulseAndTheGlowTurnsEveryFrame)
{
    show("Fire");
    for (int i = 0; i < 4; ++i)
        screen.update(JTime::fromMilliseconds(100));
    // The last update computed the scales at 0.3 seconds.
    EXPECT_NEAR(screen.findChild("e1", true)->getScaleX(), 1.2f, 1e-4f);
    EXPECT_NEAR(screen.findChild("e2", true)->getScaleX(), 0.95f, 1e-4f);
    EXPECT_NEAR(screen.findChild("glow", true)->getRotation().getDegrees(), 4 * 0.72f, 1e-3f);
    hide();
}

TEST_F(LayoutHint1Test, BackLeavesAndOtherWordsAreSwallowed)
{
    show("Fire");
    EXPECT_FALSE(screen.handleCommand("", {}));
    EXPECT_TRUE(screen.handleCommand("jump", {}));
    EXPECT_TRUE(world.services.switches.empty());
    EXPECT_TRUE(screen.handleCommand("back", {}));
    EXPECT_EQ(world.services.switches, std::vector<std::string>{"back"});
    hide();
}

TEST_F(LayoutHint1Test, ALongNameIsCutAtACharacterBoundary)
{
    // 100 two-byte letters: 200 bytes.
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += "\xD0\x96";
    world.services.texts["Steam"] = name;
    show("Steam");
    const std::string text = question();
    EXPECT_LE(text.size(), 127u);
    EXPECT_GE(text.size(), 126u);
    EXPECT_TRUE(wholeUtf8(text));
    EXPECT_EQ(text.rfind("What makes ", 0), 0u);
    hide();
    // A format that does not fit its one name shows as it stands.
    EXPECT_EQ(LayoutHint1::composeQuestion("%s %s %n", "Fire"), "%s %s %n");
}
