/*
 * Checks that element definitions are read from XML into a map by name and a map of groups, and
 * that a single record survives being saved and read back. The list is loaded from fixture
 * documents, so the expected tables mirror their entries. The record tests print the XML and parse
 * the text again, because whitespace and special characters can only be lost on the way through
 * text.
 */
#include "core/XmlUtils.h"
#include "model/LogicElementList.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogicElementListTest : public ::testing::Test {
protected:
    // Set up before each test body and released after it, so it is in place for every list.load
    // call.
    ScopedBundleDevice device{modelFixtures()};
};

} // namespace

TEST_F(LogicElementListTest, ReadsFlagsFirstEntryWinsAndSkipsIncompleteEntries)
{
    LogicElementList list;
    list.load("elements/flags.xml");

    struct Expected {
        const char* name;
        const char* group;
        bool adult;
        bool remember;
        bool quest;
        const char* tags;
    };
    const Expected expected[] = {
        {"Beer", "Drinks", true, false, false, ""},
        {"Capital", "Mixed", true, false, false, ""}, // "Yes" is adult, "TRUE" is not remember
        {"Plain", "Mixed", false, true, true, "promo"},
        {"Rum", "Drinks", true, false, true, ""},
        {"Twice", "Fire", false, false, false, "first"}, // the first entry of a name wins
        {"Upper", "Mixed", true, false, false, ""},
    };
    // Together with the lookups below, which find each expected name, the equal size shows that
    // the map holds nothing else.
    ASSERT_EQ(list.getMap().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const LogicElementInfo* info = list.findElement(e.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getName(), e.name);
        EXPECT_EQ(info->getGroup(), e.group);
        EXPECT_EQ(info->isAdult(), e.adult);
        EXPECT_EQ(info->isRemembered(), e.remember);
        EXPECT_EQ(info->isQuest(), e.quest);
        EXPECT_EQ(info->getTags(), e.tags);
        EXPECT_EQ(info->getCount(), 0);
    }
    EXPECT_EQ(list.findElement("Plain")->getJsonData(), "{\"k\":1}");
    EXPECT_EQ(list.findElement("NoGroup"), nullptr);
    EXPECT_EQ(list.findElement("NotAnElement"), nullptr);
    EXPECT_EQ(list.findElement(""), nullptr);

    // Groups: "Water" comes only from the second "Twice" (an adult entry), "Ghost"
    // only from an entry without text.
    const LogicElementList::GroupMap& groups = list.getGroups();
    // Groups are collected apart from the map: the second "Twice" is not kept as an element, yet
    // its group "Water" appears. adultOnly holds only if every contributing entry is adult, as
    // with Beer and Rum in "Drinks", while Plain clears it for "Mixed".
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_TRUE(groups.at("Drinks").adultOnly);
    EXPECT_FALSE(groups.at("Mixed").adultOnly); // one non-adult element clears it
    EXPECT_FALSE(groups.at("Fire").adultOnly);
    EXPECT_TRUE(groups.at("Water").adultOnly);
    EXPECT_EQ(groups.at("Water").name, "Water");
    EXPECT_EQ(groups.count("Ghost"), 0u);
    EXPECT_EQ(groups.count("Other"), 0u);
}

TEST_F(LogicElementListTest, SecondLoadReplacesEverything)
{
    LogicElementList list;
    list.load("elements/flags.xml");
    list.load("elements/basic.xml");
    EXPECT_EQ(list.getMap().size(), 3u);
    EXPECT_EQ(list.findElement("Beer"), nullptr);
    EXPECT_EQ(list.getGroups().count("Drinks"), 0u);

    for (const char* missing : {"elements/missing.xml", "reactions/basic.xml", "reactions/basic.csv"}) {
        // A load that finds no usable elements must leave the list empty and not keep the content
        // of the previous one.
        list.load(missing);
        EXPECT_TRUE(list.getMap().empty()) << missing;
        EXPECT_TRUE(list.getGroups().empty()) << missing;
    }
}

TEST(LogicElementInfo, SaveThenLoadGivesBackTheRecordWithoutCount)
{
    LogicElementInfo original("Steam", "Air", true, true, "promo x", "{\"a\":[1]}", true);
    original.setCount(7);
    TiXmlElement saved("Element");
    saved.SetAttribute("count", "7"); // the owner's own attribute stays untouched
    ASSERT_TRUE(original.save(&saved));
    // The JSON contains double quotes, so TinyXML encloses that attribute in single quotes and
    // writes the inner ones as entities. The count of 7 in the output is the attribute set by the
    // test, not the record's.
    EXPECT_EQ(xmlPrint(saved), "<Element count=\"7\" name=\"Steam\" tags=\"promo x\" jsondata='{&quot;a&quot;:[1]}'>\n"
                               "\t<Adult>1</Adult>\n\t<Quest>1</Quest>\n\t<AsLast>1</AsLast>\n"
                               "\t<Group>Air</Group>\n</Element>\n");

    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document, xmlPrint(saved)));
    LogicElementInfo loaded;
    ASSERT_TRUE(loaded.load(document.RootElement()));
    EXPECT_EQ(loaded.getName(), "Steam");
    EXPECT_EQ(loaded.getGroup(), "Air");
    EXPECT_EQ(loaded.getTags(), "promo x");
    EXPECT_EQ(loaded.getJsonData(), "{\"a\":[1]}");
    EXPECT_TRUE(loaded.isAdult());
    EXPECT_TRUE(loaded.isQuest());
    EXPECT_TRUE(loaded.isRemembered());
    // The parsed element does carry count="7"; loading a record does not read it.
    EXPECT_EQ(loaded.getCount(), 0);

    // A record with empty strings and false flags: no group text, flags "0".
    LogicElementInfo blank;
    TiXmlElement blankSaved("Element");
    blank.save(&blankSaved);
    EXPECT_EQ(xmlPrint(blankSaved), "<Element name=\"\" tags=\"\" jsondata=\"\">\n\t<Adult>0</Adult>\n"
                                    "\t<Quest>0</Quest>\n\t<AsLast>0</AsLast>\n\t<Group />\n</Element>\n");
    // Starts with every field filled, so the load has to overwrite them with blanks and not skip
    // empty values.
    LogicElementInfo fromBlank("x", "y", true, true, "t", "j", true);
    fromBlank.load(&blankSaved);
    EXPECT_EQ(fromBlank.getGroup(), "");
    EXPECT_FALSE(fromBlank.isAdult());

    TiXmlText notAnElement("text");
    // Only an element can take attributes and children, so saving to a text node reports failure.
    EXPECT_FALSE(original.save(&notAnElement));

    // Names and groups keep spaces at an end or in a row, line breaks and
    // control bytes through the file.
    for (const std::string& group :
         std::vector<std::string>{"Two  words", " Lead", "Line\nbreak", std::string("Nul\0byte\x01", 9)}) {
        // The string with the zero byte is built with its length, 9, because otherwise it would
        // end after "Nul".
        LogicElementInfo odd("Odd  name ", group, false, false, "", "", false);
        TiXmlElement oddSaved("Element");
        ASSERT_TRUE(odd.save(&oddSaved));
        TiXmlDocument oddDocument;
        // The text has to be parsed anew: by default TinyXML condenses whitespace while parsing,
        // which would turn "Two  words" into "Two words" and drop the space before "Lead".
        ASSERT_TRUE(xmlParseDocument(oddDocument, xmlPrint(oddSaved)));
        LogicElementInfo oddLoaded;
        oddLoaded.load(oddDocument.RootElement());
        EXPECT_EQ(oddLoaded.getGroup(), group);
        EXPECT_EQ(oddLoaded.getName(), "Odd  name ");
    }
}
