// The pin-code screen: setting a code twice, switching kids-safe mode off with
// it, wrong entries, the stored codes it accepts, the digit buttons it counts
// and dresses, and the entries handed to the debug actions.
#include "MenusTestSupport.h"

#include "core/Config.h"
#include "menus/LayoutPinCode.h"
#include "modes/ElementSlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Calls = std::vector<std::string>;

std::string pinLayout(bool places = true)
{
    std::string layout = "<Layout><Widget name=\"title_0\"/><Widget name=\"title_1\"/><Widget name=\"title_2\"/>";
    // With places set to false the loop body never runs, which gives a screen with digit buttons
    // but no slots to fill.
    for (int i = 0; places && i < 4; ++i)
        layout += "<ElementSlot name=\"place" + std::to_string(i) +
                  "\"><Widget name=\"frame\"/><Widget name=\"element\"/><Button name=\"clear\"/>"
                  "<Button name=\"click\"/></ElementSlot>";
    for (int digit = 0; digit <= 9; ++digit)
        layout += "<Button name=\"element_" + std::to_string(digit) + "\" x=\"" + std::to_string(digit * 100) + "\"/>";
    // Three buttons that must not count as digits: two digits after the prefix, a letter after it,
    // and a name without the prefix.
    return layout + "<Button name=\"element_12\"/><Button name=\"element_x\"/><Button name=\"back\"/></Layout>";
}

class PinCodeTest : public ::testing::Test {
protected:
    PinCodeTest() : bench({"children_mode_on", "no"}) {}
    void SetUp() override
    {
        bench.env.writeLayout("pin.xml", pinLayout());
        screen.setXmlFile("pin.xml");
    }
    void press(const std::string& name) { screen.findChildAs<JButton>(name, true)->performClick(); }
    void enter(const std::string& digits)
    {
        for (char c : digits)
            press(std::string("element_") + c);
    }
    // Each frame is 20 milliseconds, so frames(5) moves the screen on by 100.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            screen.update(JTime::fromMilliseconds(20));
    }
    bool titleShown(int mode) { return screen.findChild("title_" + std::to_string(mode), true)->isVisible(); }
    int filledPlaces()
    {
        int filled = 0;
        for (int i = 0; i < 4; ++i)
            filled += screen.findChildAs<ElementSlot>("place" + std::to_string(i), true)->isEmpty() ? 0 : 1;
        return filled;
    }
    // The events of the names, each with its data, as the trace wrote them.
    Calls events(std::initializer_list<const char*> names)
    {
        Calls out;
        for (const std::string& line : bench.trace("event")) {
            for (const char* name : names) {
                // A line matches if the name is followed by a blank or is the whole line. An event
                // without data is found that way, and a longer name with the same beginning is
                // not. The result keeps the order of the trace, not that of the names.
                if (line.rfind(std::string(name) + " ", 0) == 0 || line == name)
                    out.push_back(line);
            }
        }
        return out;
    }

    // Declared before the screen, so it is built first and destroyed last; the screen needs its
    // services until the end.
    menustest::Bench bench;
    LayoutPinCode screen;
};

TEST_F(PinCodeTest, TheSameCodeTwiceSwitchesKidsSafeOnAndGoesBack)
{
    screen.willAppear();
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kFirstEntry);
    EXPECT_TRUE(titleShown(1));
    EXPECT_FALSE(titleShown(0));
    enter("1234");
    EXPECT_EQ(filledPlaces(), 4);
    // A fifth digit before the pause is over is ignored.
    press("element_5");
    // The cursor starts at 3 and counts down with each digit, so -1 means that all four places are
    // filled. Until the pause is over there is no place for a fifth digit.
    EXPECT_EQ(screen.getCursor(), -1);
    frames(5);
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kConfirmation);
    EXPECT_TRUE(titleShown(2));
    EXPECT_EQ(filledPlaces(), 0);
    enter("1234");
    // The setting and the code are stored with the last digit, before any further frame. Only
    // leaving the screen waits.
    EXPECT_TRUE(bench.config().getBool("options_kids_safe"));
    EXPECT_EQ(bench.config().getString("options_pin_code"), "1234");
    EXPECT_EQ(bench.trace("sound"), (Calls{"children_mode_on"}));
    const Calls sent = events({"event_kids_safe_toggle", "kids_mode_change"});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(sent[0].size() - 2), " 1");
    EXPECT_EQ(sent[1].substr(sent[1].size() - 2), " 1");
    EXPECT_TRUE(bench.services.take().empty());
    // The way back comes after a pause: 80 milliseconds are too few, 120 are enough. The ten
    // frames at the end show that it is asked for only once.
    frames(4);
    EXPECT_TRUE(bench.services.take().empty());
    frames(2);
    EXPECT_EQ(bench.services.take(), (Calls{"layout back "}));
    frames(10);
    EXPECT_TRUE(bench.services.take().empty());
}

TEST_F(PinCodeTest, TwoDifferentEntriesStartAgainAndGoToTheDebugActions)
{
    screen.willAppear();
    enter("1234");
    frames(6);
    enter("5678");
    EXPECT_EQ(bench.trace("sound"), (Calls{"no"}));
    // Two different entries are passed on in the order typed, and kids-safe mode stays off. After
    // the pause the screen begins again with the first entry.
    EXPECT_EQ(bench.services.take(), (Calls{"cheat 1234 5678"}));
    EXPECT_FALSE(bench.config().getBool("options_kids_safe"));
    frames(6);
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kFirstEntry);
    EXPECT_TRUE(titleShown(1));
    EXPECT_EQ(filledPlaces(), 0);
}

TEST_F(PinCodeTest, WithKidsSafeOnTheStoredCodeSwitchesItOff)
{
    bench.config().setBool("options_kids_safe", true);
    // Stored as a number here and as text in the next test; the screen must read both forms.
    bench.config().setInt("options_pin_code", 1234);
    screen.willAppear();
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kVerify);
    EXPECT_TRUE(titleShown(0));
    enter("5555");
    EXPECT_EQ(bench.services.take(), (Calls{"box PINCODE_WRONG_CODE 0"}));
    EXPECT_EQ(bench.trace("sound"), (Calls{"no"}));
    EXPECT_TRUE(bench.config().getBool("options_kids_safe"));
    frames(6);
    EXPECT_EQ(filledPlaces(), 0);
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kVerify);
    enter("1234");
    EXPECT_FALSE(bench.config().getBool("options_kids_safe"));
    // Switching off sends the toggle event without data, so the line is the bare name.
    // kids_mode_change carries a 0 instead.
    EXPECT_EQ(events({"event_kids_safe_toggle"}).back(), "event_kids_safe_toggle");
    const Calls change = events({"kids_mode_change"});
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].substr(change[0].size() - 2), " 0");
    frames(6);
    EXPECT_EQ(bench.services.take(), (Calls{"layout back "}));
}

TEST_F(PinCodeTest, StoredCodesAreReadWhole)
{
    struct Stored {
        const char* value;
        const char* accepted;
    };
    // A short code is filled with zeros on the left, so 42 is entered as 0042, and of a long one
    // the last four digits count. "12ab" and "-1" are no codes, and no entry may open them.
    for (const Stored& stored : {Stored{"42", "0042"}, Stored{"123456", "3456"}, Stored{"12ab", nullptr},
                                 Stored{"-1", nullptr}, Stored{"", nullptr}}) {
        SCOPED_TRACE(stored.value);
        // Set anew in each round, because an accepted entry in the round before has switched the
        // mode off.
        bench.config().setBool("options_kids_safe", true);
        bench.config().setString("options_pin_code", stored.value);
        screen.willAppear();
        // "0000" would pass if an unreadable code were taken as zero, "1200" or "0012" if just the
        // leading digits of "12ab" were read.
        for (const char* entry : {"0000", "0042", "3456", "1200", "0012"}) {
            enter(entry);
            frames(6);
            const bool off = !bench.config().getBool("options_kids_safe");
            EXPECT_EQ(off, stored.accepted != nullptr && std::string(entry) == stored.accepted) << entry;
            if (off)
                break;
        }
        bench.answer("middle");
        // Gives the dialogs time to finish after the answer, so that no wrong-code box reaches
        // into the next round.
        bench.dialogFrames(200);
    }
}

TEST_F(PinCodeTest, OnlyOneDigitAfterThePrefixCountsAndButtonsAreDressedOnce)
{
    screen.willAppear();
    press("element_12");
    press("element_x");
    press("back");
    // Still at its start value, so none of the three buttons was counted.
    EXPECT_EQ(screen.getCursor(), 3);
    auto* one = screen.findChildAs<JButton>("element_1", true);
    EXPECT_EQ(one->getString("elementName"), "Air");
    // The count is taken after the first appearance. Dressing the buttons again at the second one
    // would add children to it.
    const size_t children = one->getChildren().size();
    screen.willDisappear();
    screen.didDisappear();
    screen.willAppear();
    EXPECT_EQ(one->getChildren().size(), children);
    std::string described;
    screen.describe(described);
    EXPECT_EQ(described, " mode=1 cursor=3");
}

TEST(PinCodeAloneTest, AScreenWithoutPlacesRecordsNothing)
{
    menustest::Bench bench;
    bench.env.writeLayout("pin.xml", pinLayout(false));
    LayoutPinCode screen;
    screen.setXmlFile("pin.xml");
    screen.willAppear();
    // Eight clicks would be enough for a code and its confirmation, yet without places neither the
    // cursor nor the mode moves.
    for (int i = 0; i < 8; ++i)
        screen.findChildAs<JButton>("element_1", true)->performClick();
    EXPECT_EQ(screen.getCursor(), 3);
    EXPECT_EQ(screen.getMode(), LayoutPinCode::kFirstEntry);
}

TEST(PinCodeAloneTest, TheReferenceIsTheLastFourDigitsUnitsFirst)
{
    // Index 0 holds the units. The digit typed first belongs to index 3, which fits a cursor that
    // runs from 3 down.
    EXPECT_EQ(LayoutPinCode::referenceOf("1234"), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(LayoutPinCode::referenceOf("7"), (std::vector<int>{7, 0, 0, 0}));
    EXPECT_TRUE(LayoutPinCode::referenceOf(" 12").empty());
    // Far more digits than a 64-bit number can hold. Such a code is refused as a whole and not cut
    // to its last four digits.
    EXPECT_TRUE(LayoutPinCode::referenceOf("99999999999999999999999").empty());
}

} // namespace
