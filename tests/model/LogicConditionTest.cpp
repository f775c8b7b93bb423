/*
 * Checks how conditions are read from XML, picked, reset, saved and restored. Conditions are made
 * by class name through the factory, so the fixture registers a test class whose check() result
 * comes from an attribute, and one class that is no condition at all. A ConditionMap owns its
 * conditions and is ordered by id, and that order decides both which condition becomes active and
 * how a save is laid out. What a save keeps is the completed flag of each command plus whatever a
 * class writes in saveState.
 */
#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "model/LogicCondition.h"
#include "model/conditions/ConditionClasses.h"
#include "model/conditions/Initial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Raised and lowered by HoldsCondition, so a test can see that dropped or replaced conditions are
// really deleted. Tests compare it with the value at their start.
int gLiveTestConditions = 0;

// Holds when its "holds" attribute is 1; counts live objects and keeps a saved
// attribute of its own.
class HoldsCondition : public LogicCondition {
public:
    HoldsCondition() { ++gLiveTestConditions; }
    ~HoldsCondition() override { --gLiveTestConditions; }
    // The base load must still be called, since it reads the commands. Only the value 1 makes the
    // condition hold; a missing attribute counts as 0.
    void load(const TiXmlElement* element) override
    {
        holds_ = xmlAttrInt(element, "holds", 0) == 1;
        LogicCondition::load(element);
    }
    // Writes on the same "Condition" element that carries the id, so its attribute must not clash
    // with that one. loadState falls back to 0 when it is absent.
    void saveState(TiXmlElement* element) override { element->SetAttribute("seen", seen_); }
    void loadState(const TiXmlElement* element) override { seen_ = xmlAttrInt(element, "seen", 0); }
    bool check() override { return holds_; }
    int seen_ = 0;

private:
    bool holds_ = false;
};

// Something the factory makes that is no condition.
class NotACondition : public im::FactoryObject {};

class LogicConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory must know the class names before any document is loaded, because a
        // "Condition" with an unknown class is skipped.
        registerConditionClasses();
        IM_FACTORY_REGISTER("test_holds", HoldsCondition);
        IM_FACTORY_REGISTER("test_not_a_condition", NotACondition);
    }

    // Parses `xml` and loads its root as an "Actions" element.
    ConditionMap load(const std::string& xml)
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a parse error is
        // reported here and loading still goes on.
        EXPECT_TRUE(xmlParseDocument(document_, xml));
        ConditionMap conditions;
        loadConditions(conditions, document_.RootElement());
        return conditions;
    }

    std::vector<std::string> ids(const ConditionMap& conditions)
    {
        std::vector<std::string> result;
        for (const auto& entry : conditions)
            result.push_back(entry.first);
        return result;
    }

    // The flags in the order of the commands, so one comparison covers the whole list.
    static std::vector<bool> doneFlags(const LogicCondition& condition)
    {
        std::vector<bool> flags;
        for (const Command& command : condition.getCommands())
            flags.push_back(command.completed);
        return flags;
    }

    TiXmlDocument document_;
};

} // namespace

TEST_F(LogicConditionTest, ReadsConditionsWithIdsCommandsAndSkips)
{
    int liveBefore = gLiveTestConditions;
    {
        ConditionMap conditions = load(R"(<Actions>
            <Condition id="nameless_class"/>
            <Condition class="no_such_class" id="unknown"/>
            <Condition class="test_not_a_condition" id="other_family"/>
            <Condition class="INITIAL" cmd="unlock" param="b" handler="h" tag="t">
                <Action cmd="complete" id="c1"/>
                <Action param="no word"/>
                <Action cmd="inherit_progress" param="a,b"><Param value="more"/></Action>
            </Condition>
            <Condition class="test_holds"/>
            <Condition class="test_holds" id="dup" holds="1"><Action cmd="first"/></Condition>
            <Condition class="test_holds" id="dup"><Action cmd="second"/></Condition>
            <Other class="initial"/>
        </Actions>)");
        // Unnamed conditions count every "Condition" child, skipped ones included.
        EXPECT_EQ(ids(conditions), (std::vector<std::string>{"_3", "_4", "dup"}));
        // The two are "_4" and the first "dup"; "_3" is of another class and does not count here.
        EXPECT_EQ(gLiveTestConditions - liveBefore, 2); // the second "dup" is gone

        const LogicCondition& initial = *conditions.at("_3");
        EXPECT_NE(dynamic_cast<const Conditions::Initial*>(&initial), nullptr);
        const std::vector<Command>& commands = initial.getCommands();
        // The condition's own cmd attribute makes the first command and the "Action" children
        // follow. The one without cmd is dropped, which leaves three.
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[0].cmd, "unlock");
        EXPECT_EQ(commands[0].params, std::vector<std::string>{"b"});
        EXPECT_EQ(commands[0].handler, "h");
        EXPECT_EQ(commands[0].tag, "t");
        EXPECT_EQ(commands[0].id, "");
        EXPECT_EQ(commands[1].cmd, "complete");
        EXPECT_EQ(commands[1].id, "c1");
        // The param attribute is not split at the comma; "Param" children are appended behind it.
        EXPECT_EQ(commands[2].params, (std::vector<std::string>{"a,b", "more"}));
        EXPECT_EQ(conditions.at("dup")->getCommands().at(0).cmd, "first");
        // Only the first "dup" has holds="1", so this also tells which of the two was kept.
        EXPECT_TRUE(conditions.at("dup")->check());

        // The base behaviour.
        LogicCondition& any = *conditions.at("_4");
        // With no command nothing is left to do, so such a condition counts as completed from the
        // start.
        EXPECT_TRUE(any.isCompleted()); // no command
        EXPECT_EQ(any.getProgressText(), "");
        LogicCondition& three = *conditions.at("_3");
        EXPECT_FALSE(three.isCompleted());
        three.setCompleted();
        EXPECT_TRUE(three.isCompleted());
        three.reset();
        EXPECT_EQ(doneFlags(three), (std::vector<bool>{false, false, false}));
        LogicCondition base;
        EXPECT_FALSE(base.check());
    }
    // Leaving the scope destroyed the map and, with it, the conditions it owned.
    EXPECT_EQ(gLiveTestConditions, liveBefore);
}

TEST_F(LogicConditionTest, ActiveConditionIsTheFirstByteWiseIdThatHoldsAndIsNotDone)
{
    // Only children 2 and 10 have a class: their ids are "_2" and "_10".
    std::string xml = "<Actions>";
    for (int i = 0; i < 11; ++i) {
        // The empty "Condition" elements are skipped but counted, which gives these two the ids
        // "_2" and "_10". Compared byte by byte "_10" comes first, since '1' sorts before '2', so
        // the later child is the active one.
        if (i == 2 || i == 10)
            xml += "<Condition class='test_holds' holds='1'><Action cmd='x" + std::to_string(i) + "'/></Condition>";
        else
            xml += "<Condition/>";
    }
    // Sorts before both others but does not hold, so the search has to pass over it.
    xml += "<Condition class='test_holds' id='_0' holds='0'><Action cmd='never'/></Condition></Actions>";
    ConditionMap conditions = load(xml);
    EXPECT_EQ(ids(conditions), (std::vector<std::string>{"_0", "_10", "_2"}));

    EXPECT_EQ(findActiveCondition(conditions), conditions.at("_10").get());
    conditions.at("_10")->setCompleted();
    EXPECT_EQ(findActiveCondition(conditions), conditions.at("_2").get());
    conditions.at("_2")->setCompleted();
    EXPECT_EQ(findActiveCondition(conditions), nullptr); // "_0" does not hold
    EXPECT_EQ(findActiveCondition(ConditionMap()), nullptr);
}

TEST_F(LogicConditionTest, ResetWithTheFlagResetsOnlyInitialConditions)
{
    ConditionMap conditions = load("<Actions>"
                                   "<Condition class='initial' id='a' cmd='one'/>"
                                   "<Condition class='test_holds' id='b' cmd='two'/>"
                                   "</Actions>");
    // Each condition has a command through its cmd attribute; without one it would read as
    // completed even after a reset.
    for (auto& entry : conditions)
        entry.second->setCompleted();
    resetConditions(conditions, true);
    EXPECT_FALSE(conditions.at("a")->isCompleted());
    EXPECT_TRUE(conditions.at("b")->isCompleted());
    conditions.at("a")->setCompleted();
    resetConditions(conditions, false);
    EXPECT_FALSE(conditions.at("a")->isCompleted());
    EXPECT_FALSE(conditions.at("b")->isCompleted());
}

TEST_F(LogicConditionTest, SavedStatesRestoreByIdOrByPosition)
{
    ConditionMap conditions = load("<Actions>"
                                   "<Condition class='test_holds' id='end'>"
                                   "<Action cmd='a' id='x'/><Action cmd='b' id='y'/><Action cmd='c'/></Condition>"
                                   "<Condition class='initial'><Action cmd='p'/><Action cmd='q'/></Condition>"
                                   "</Actions>");
    // Changes the live commands, not copies: these flags are what the save below has to contain.
    conditions.at("end")->getCommands()[1].completed = true;
    conditions.at("end")->getCommands()[2].completed = true;
    static_cast<HoldsCondition&>(*conditions.at("end")).seen_ = 5;
    conditions.at("_1")->getCommands()[0].completed = true;

    TiXmlElement actions("Actions");
    saveConditionStates(conditions, &actions);
    // The order is that of the map, not of the episode: "_1" precedes "end" because '_' sorts
    // before the letter 'e'. A command without an id is written without the attribute, and the
    // flag is always written, as 0 or 1.
    EXPECT_EQ(xmlPrint(actions), "<Actions>\n"
                                 "\t<Condition id=\"_1\">\n"
                                 "\t\t<Command completed=\"1\" />\n"
                                 "\t\t<Command completed=\"0\" />\n"
                                 "\t</Condition>\n"
                                 "\t<Condition id=\"end\" seen=\"5\">\n"
                                 "\t\t<Command id=\"x\" completed=\"0\" />\n"
                                 "\t\t<Command id=\"y\" completed=\"1\" />\n"
                                 "\t\t<Command completed=\"1\" />\n"
                                 "\t</Condition>\n"
                                 "</Actions>\n");

    // The episode file reordered the commands of "end": the ids still find them.
    ConditionMap again = load("<Actions>"
                              "<Condition class='test_holds' id='end'>"
                              "<Action cmd='b' id='y'/><Action cmd='c'/><Action cmd='a' id='x'/></Condition>"
                              "<Condition class='initial'><Action cmd='p'/><Action cmd='q'/></Condition>"
                              "</Actions>");
    loadConditionStates(again, &actions);
    // The flag of y follows it to the first place. The third saved command was completed but has
    // no id, so among commands matched by id nothing takes it over, and c stays open.
    EXPECT_EQ(doneFlags(*again.at("end")), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(static_cast<HoldsCondition&>(*again.at("end")).seen_, 5);
    EXPECT_EQ(doneFlags(*again.at("_1")), (std::vector<bool>{true, false}));

    // A save without ids: by position, only where "completed" is present, while
    // both lists last; an empty id stands for "_" and the element's index; a
    // "Condition" without "id" or with an unknown id is skipped; "x" reads false.
    ConditionMap positional = load("<Actions>"
                                   "<Condition class='test_holds' id='_0'>"
                                   "<Action cmd='a'/><Action cmd='b'/><Action cmd='c'/></Condition>"
                                   "<Condition class='test_holds' id='k'><Action cmd='a'/></Condition>"
                                   "</Actions>");
    // Set beforehand, so that the "x" in the save visibly turns it back to false.
    positional.at("k")->setCompleted();
    positional.at("_0")->getCommands()[1].completed = true;
    TiXmlDocument saved;
    ASSERT_TRUE(xmlParseDocument(saved, "<Actions>"
                                        "<Condition id=''><Command completed='07'/><Command/>"
                                        "<Command completed='1'/><Command completed='1'/></Condition>"
                                        "<Condition><Command completed='0'/></Condition>"
                                        "<Condition id='gone'><Command completed='1'/></Condition>"
                                        "<Condition id='k'><Command completed='x'/></Condition>"
                                        "</Actions>"));
    loadConditionStates(positional, saved.RootElement());
    // The empty id resolves to "_0". "07" is read as the number 7 and counts as true, the second
    // "Command" has no flag and leaves the true set above, and the third sets its own. The fourth
    // has no counterpart and is ignored.
    EXPECT_EQ(doneFlags(*positional.at("_0")), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(doneFlags(*positional.at("k")), std::vector<bool>{false});

    // Ids: a "Command" without "completed" or with an id no command has changes nothing.
    ConditionMap byId = load("<Actions><Condition class='initial' id='i'>"
                             "<Action cmd='a' id='x'/><Action cmd='b' id='y'/></Condition></Actions>");
    byId.at("i")->getCommands()[1].completed = true;
    ASSERT_TRUE(xmlParseDocument(saved, "<Actions><Condition id='i'>"
                                        "<Command id='x' completed='-1'/><Command id='y'/>"
                                        "<Command id='z' completed='1'/><Command completed='1'/>"
                                        "</Condition></Actions>"));
    loadConditionStates(byId, saved.RootElement());
    // -1 reads as false, so being non-zero is not enough. The second flag was set above and
    // survives, because the saved y carries no "completed"; neither the unknown z nor the command
    // without an id may change anything.
    EXPECT_EQ(doneFlags(*byId.at("i")), (std::vector<bool>{false, true}));
}
