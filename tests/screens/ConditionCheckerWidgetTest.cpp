// The condition checker: the property while the test holds and its progress
// text, the progress text without a value, the later entry winning, and the
// entries it ignores.
#include "ScreensTestSupport.h"

#include "screens/ConditionCheckerWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConditionCheckerWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { env.makeCurrentGame(); }

    // A checker loaded from its "Condition" children, shown once.
    ConditionCheckerWidget& show(const std::string& conditions)
    {
        // One file per checker: layout files are cached by name.
        const std::string file = "checker" + std::to_string(++files) + ".xml";
        env.writeLayout(file, "<Widget><ConditionCheckerWidget name=\"checker\">" + conditions +
                                           "</ConditionCheckerWidget></Widget>");
        root = std::make_unique<Widget>();
        root->loadXmlFile(file);
        auto* checker = root->findChildAs<ConditionCheckerWidget>("checker", false);
        checker->willAppear();
        return *checker;
    }

    ScreensEnvironment env;
    std::unique_ptr<Widget> root;
    int files = 0;
};

// Fire, Water, Earth and Air are open at the start; Steam and Sea are not.
const char* const kThreeOfFive = "elements=\"Fire,Water,Earth,Steam,Sea\"";
const char* const kAllOpen = "elements=\"Fire,Water\"";

} // namespace

TEST_F(ConditionCheckerWidgetTest, ValuesAndProgressTexts)
{
    struct Case {
        std::string attributes;
        bool present;
        std::string value;
    };
    const Case cases[] = {
        {std::string(kAllOpen) + " value=\"1\"", true, "1"},
        {std::string(kThreeOfFive) + " value=\"1\"", false, ""},
        {std::string(kThreeOfFive) + " value=\"1\" value_false=\"0\"", true, "0"},
        {std::string(kThreeOfFive), true, "3/5"},
    };
    for (const Case& c : cases) {
        ConditionCheckerWidget& checker =
            show("<Condition class=\"check_elements\" name=\"ready\" " + c.attributes + "/>");
        ASSERT_EQ(checker.getEntryCount(), 1u) << c.attributes;
        EXPECT_EQ(checker.has("ready"), c.present) << c.attributes;
        if (c.present) {
            EXPECT_EQ(checker.get("ready"), c.value) << c.attributes;
        }
        EXPECT_EQ(checker.get("ready_str"), c.attributes.find("Steam") != std::string::npos ? "3/5" : "2/2");
    }
}

TEST_F(ConditionCheckerWidgetTest, TheLaterEntryWinsAndBadEntriesAreIgnored)
{
    ConditionCheckerWidget& checker = show(
        std::string("<Condition class=\"check_elements\" name=\"ready\" value=\"first\" ") + kAllOpen + "/>" +
        "<Condition class=\"check_elements\" name=\"ready\" value=\"second\" " + kAllOpen + "/>" +
        "<Condition name=\"nameless_class\" value=\"x\"/>" +
        "<Condition class=\"no_such_condition\" name=\"unknown\" value=\"x\"/>" +
        "<Condition class=\"check_elements\" value=\"x\" " + kAllOpen + "/>");
    EXPECT_EQ(checker.getEntryCount(), 2u);
    EXPECT_EQ(checker.get("ready"), "second");
    EXPECT_FALSE(checker.has("nameless_class"));
    EXPECT_FALSE(checker.has("unknown"));
}
