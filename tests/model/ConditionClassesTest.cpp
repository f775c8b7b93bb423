// The condition classes of episode scripts, made by class name from their XML
// as an episode file names them, over a fixture of a first chain of one
// package ("chain": 7 elements, Fire and Water to start) and a side package
// ("side": 13 elements, Beer adult and Gold a quest element).
#include "GameTestSupport.h"

#include "core/ConfigKeys.h"
#include "core/Factory.h"
#include "model/LogicCondition.h"
#include "model/conditions/ElementListCondition.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the game flow over the conditions fixture for each test. No current game is chosen by the
// load, so a test that needs one has to set it.
class ConditionClassesTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the flow that is loaded next belongs to it.
        FlowTest::SetUp();
        flow().load();
    }
    std::string dataRoot() const override { return BuildPaths::fixturesDir() + "/model/conditions"; }

    // The condition an episode's "Condition" element makes.
    static std::unique_ptr<LogicCondition> make(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        const TiXmlElement* element = document.RootElement();
        // A value is returned here, so the fatal ASSERT macros cannot be used. The checks record a
        // failure and the function returns null, which callers test before they use the condition.
        EXPECT_NE(element, nullptr) << xml;
        if (element == nullptr || element->Attribute("class") == nullptr)
            return nullptr;
        std::unique_ptr<LogicCondition> condition(im::Factory::create<LogicCondition>(element->Attribute("class")));
        EXPECT_NE(condition, nullptr) << xml;
        // The factory picks the class by name and load then reads the attributes. The document
        // ends with this function, so the condition can rely only on what it took from the element
        // during load.
        if (condition)
            condition->load(element);
        return condition;
    }
    void open(const std::string& package, std::initializer_list<const char*> names)
    {
        // Opens the names one after another and saves once at the end, so that what is stored
        // matches what is in memory.
        for (const char* name : names)
            game(package).openElement(name, 0, false);
        game(package).saveToFile();
    }
    void setKidsSafe(bool on, const std::string& current)
    {
        // The setting is written first, then applied to the flow, and the current game is chosen
        // last, so the checks that follow have a current game under the new setting.
        config().setBool(cfgkey::options_kids_safe, on);
        flow().applyKidsSafe();
        flow().setCurrentGame(current);
    }
};

} // namespace

TEST_F(ConditionClassesTest, ProgressPercents)
{
    std::unique_ptr<LogicCondition> half = make("<Condition class=\"progress_percents\" percents=\"50\"/>");
    std::unique_ptr<LogicCondition> elsewhere =
        make("<Condition class=\"progress_percents\" percents=\"1\" game=\"nowhere\"/>");
    std::unique_ptr<LogicCondition> never = make("<Condition class=\"progress_percents\"/>");
    // The first chain counts without a current game, start elements included.
    open("chain", {"Earth"});
    // Fire, Water and Earth are three of seven elements, 42.86 %, and the text cuts the fraction
    // off. With Air it is four of seven, 57 %, which passes the 50 asked for.
    EXPECT_EQ(half->getProgressText(), "42");
    EXPECT_FALSE(half->check());
    open("chain", {"Air"});
    EXPECT_EQ(half->getProgressText(), "57");
    EXPECT_TRUE(half->check());
    EXPECT_FALSE(elsewhere->check()) << "no such package: 0 %";
    // The text has at least two digits, so zero is shown as "00".
    EXPECT_EQ(elsewhere->getProgressText(), "00");
    // Without a percents attribute the condition does not hold, even at 57 %.
    EXPECT_FALSE(never->check());
}

TEST_F(ConditionClassesTest, ElementListsAndCounts)
{
    flow().setCurrentGame("side");
    struct Case {
        const char* xml;
        bool holds;
        const char* text;
    };
    // Side: Fire, Water, Earth, Air opened.
    auto check = [this](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.xml);
            std::unique_ptr<LogicCondition> condition = make(c.xml);
            ASSERT_NE(condition, nullptr);
            EXPECT_EQ(condition->check(), c.holds);
            EXPECT_EQ(condition->getProgressText(), c.text);
        }
    };
    // Five names on top of the four at the start make the nine that the count conditions report
    // below.
    open("side", {"Steam", "Sea", "Lava", "Cloud", "Mud"});
    // Makes Mud a ghost. It still counts as opened for count_elements and satisfies
    // any_element_reaction, but check_elements and any_element treat it as not there.
    game("side").setGhostTime("Mud", 1);
    setKidsSafe(true, "side");
    // The text of check_elements gives the opened names and the counted ones: of Steam, Stone,
    // Nowhere and Beer two count and one is open, "1/2". An empty list holds for check_elements
    // and fails for both "any" conditions. A count that is missing, negative or unreadable never
    // holds.
    check({
        // Not in the package (also empty) and, under kids-safe, adult: they pass uncounted.
        {"<Condition class=\"check_elements\" elements=\"Steam,Nowhere,,Beer\"/>", true, "1/1"},
        {"<Condition class=\"check_elements\" elements=\"Steam,Stone,Nowhere,Beer\"/>", false, "1/2"},
        {"<Condition class=\"check_elements\" elements=\"Steam,Mud\"/>", false, "1/2"},
        {"<Condition class=\"check_elements\"/>", true, "0/0"},
        {"<Condition class=\"any_element\" elements=\"Nowhere,Stone,Sea\"/>", true, ""},
        {"<Condition class=\"any_element\" elements=\"Mud,Stone\"/>", false, ""},
        {"<Condition class=\"any_element\"/>", false, ""},
        {"<Condition class=\"any_element_reaction\" elements=\"Nowhere,Mud\"/>", true, ""},
        {"<Condition class=\"any_element_reaction\" elements=\"Stone,Nowhere\"/>", false, ""},
        {"<Condition class=\"any_element_reaction\"/>", false, ""},
        {"<Condition class=\"count_elements\" count=\"9\"/>", true, "9"},
        {"<Condition class=\"count_elements\" count=\"10\"/>", false, "9"},
        {"<Condition class=\"count_elements\"/>", false, "9"},
        {"<Condition class=\"count_elements\" count=\"-3\"/>", false, "9"},
        {"<Condition class=\"count_elements\" count=\"many\"/>", false, "9"},
        {"<Condition class=\"quest_elements\"/>", false, "0/1"},
        {"<Condition class=\"all_elements\"/>", false, ""},
    });

    // Ten opened, one of them a ghost.
    open("side", {"Dust"});
    check({{"<Condition class=\"count_elements\" count=\"10\"/>", true, "10"}});
    // Every available element but the adult one.
    open("side", {"Stone", "Gold"});
    check({
        {"<Condition class=\"quest_elements\"/>", true, "1/1"},
        {"<Condition class=\"all_elements\"/>", true, ""},
        {"<Condition class=\"check_elements\" elements=\"Steam,Stone,Nowhere,Beer\"/>", true, "2/2"},
    });
    // Without kids-safe the adult element counts and is not opened.
    setKidsSafe(false, "side");
    check({
        {"<Condition class=\"all_elements\"/>", false, ""},
        {"<Condition class=\"check_elements\" elements=\"Steam,Stone,Nowhere,Beer\"/>", false, "2/3"},
    });
    // A package without quest elements has them all.
    flow().setCurrentGame("chain");
    check({{"<Condition class=\"quest_elements\"/>", true, "0/0"}});
}

TEST_F(ConditionClassesTest, ElementNamesAreOneCsvRow)
{
    // The attribute stands in single quotes so that it can hold double ones. Those keep the comma
    // inside "Salt, sea" from splitting the name, and the row gives two names and not three.
    std::unique_ptr<LogicCondition> condition =
        make("<Condition class=\"check_elements\" elements='Steam,\"Salt, sea\"' id=\"c\" cmd=\"unlock\" param=\"x\"/>");
    auto* list = dynamic_cast<Conditions::ElementListCondition*>(condition.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getElements(), (std::vector<std::string>{"Steam", "Salt, sea"}));
    EXPECT_EQ(condition->getId(), "c") << "the base attributes are read as well";
    // The cmd and param attributes together make one command.
    ASSERT_EQ(condition->getCommands().size(), 1u);
    EXPECT_EQ(condition->getCommands()[0].cmd, "unlock");
}

TEST_F(ConditionClassesTest, NothingHoldsWithoutACurrentGame)
{
    // With the four start elements these nine open the whole package, adult and quest elements
    // included. A condition that fails below can therefore fail only for want of a current game.
    open("side", {"Steam", "Dust", "Stone", "Gold", "Sea", "Lava", "Cloud", "Mud", "Beer"});
    ASSERT_EQ(flow().getCurrentGame(), nullptr);
    for (const char* xml : {
             "<Condition class=\"check_elements\" elements=\"Steam\"/>",
             "<Condition class=\"check_elements\"/>",
             "<Condition class=\"any_element\" elements=\"Steam\"/>",
             "<Condition class=\"any_element_reaction\" elements=\"Steam\"/>",
             "<Condition class=\"count_elements\" count=\"1\"/>",
             "<Condition class=\"quest_elements\"/>",
             "<Condition class=\"all_elements\"/>",
         }) {
        SCOPED_TRACE(xml);
        std::unique_ptr<LogicCondition> condition = make(xml);
        ASSERT_NE(condition, nullptr);
        // This includes check_elements with an empty list, which holds and shows "0/0" when there
        // is a current game. Without one it is false and its text is empty.
        EXPECT_FALSE(condition->check());
        EXPECT_EQ(condition->getProgressText(), "");
    }
}
