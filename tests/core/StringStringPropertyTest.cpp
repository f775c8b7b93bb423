/*
 * Checks a string map that is saved as a Properties element below a given parent and loaded back
 * from it. Saved text is compared exactly, tabs included, and then parsed again for the round
 * trip. The last test separates the typed reads, which leave the map alone, from get(), which adds
 * a missing key.
 */
#include "core/StringStringProperty.h"
#include "core/XmlUtils.h"

#include <gtest/gtest.h>

TEST(StringStringProperty, SavesTabIndentedAndLoadsBack)
{
    StringStringProperty props;
    // The keys go in as b, then a, but are saved in sorted order.
    props.set("b", "x");
    props.add("a", "");
    TiXmlElement holder("Holder");
    EXPECT_TRUE(props.save(&holder));
    const TiXmlElement* saved = holder.FirstChildElement("Properties");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(xmlPrint(*saved),
              "<Properties>\n\t<Property key=\"a\"></Property>\n\t<Property key=\"b\">x</Property>\n</Properties>\n");

    TiXmlDocument doc;
    ASSERT_TRUE(xmlParseDocument(doc, xmlPrint(holder)));
    StringStringProperty loaded;
    // Loading replaces earlier content, so this key must be gone afterwards.
    loaded.set("stale", "1");
    EXPECT_TRUE(loaded.load(doc.RootElement()));
    EXPECT_EQ(loaded.getProperties(), props.getProperties());

    StringStringProperty empty;
    TiXmlElement holder2("Holder");
    // An empty map still writes its Properties element, in the short closed form.
    empty.save(&holder2);
    EXPECT_EQ(xmlPrint(holder2), "<Holder>\n\t<Properties />\n</Holder>\n");
}

TEST(StringStringProperty, LoadMergesSkipsAndClears)
{
    TiXmlDocument doc;
    // All Properties blocks under the parent are merged in order, so the later "a" turns 1 into 3.
    // Entries with a missing or empty key are skipped, while a key without text is kept with an
    // empty value.
    ASSERT_TRUE(xmlParseDocument(doc, "<W><Properties><Property key=\"a\">1</Property><Property>lost</Property>"
                                      "<Property key=\"\">lost</Property></Properties><Other/>"
                                      "<Properties><Property key=\"b\">2</Property><Property key=\"a\">3</Property>"
                                      "<Property key=\"c\"/></Properties></W>"));
    StringStringProperty props;
    EXPECT_TRUE(props.load(doc.RootElement()));
    EXPECT_EQ(props.getProperties(),
              (std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}, {"c", ""}}));

    ASSERT_TRUE(xmlParseDocument(doc, "<W><Other/></W>"));
    // Without a Properties block the load reports false, yet it still clears what was there
    // before.
    EXPECT_FALSE(props.load(doc.RootElement()));
    EXPECT_TRUE(props.getProperties().empty());
    EXPECT_FALSE(props.load(nullptr));
}

TEST(StringStringProperty, TypedReadsNeverInsert)
{
    StringStringProperty props;
    props.set("i", "12abc");
    props.set("f", "2.5");
    props.set("c", "0xff00ff00");
    props.set("bad", "12zz");
    props.set("empty", "");
    EXPECT_EQ(props.getString("missing", "d"), "d");
    EXPECT_FALSE(props.has("missing"));
    EXPECT_EQ(props.getInt("i", 0), 12);
    EXPECT_EQ(props.getInt("missing", 4), 4);
    EXPECT_FLOAT_EQ(props.getFloat("f", 0), 2.5f);
    EXPECT_TRUE(props.getBool("i", false));
    // getUInt reads hexadecimal and wants the whole text to be valid: "12zz" gives the default,
    // whereas getInt above accepts the leading 12 of "12abc". Empty text gives the default too.
    EXPECT_EQ(props.getUInt("c", 1), 0xff00ff00u);
    EXPECT_EQ(props.getUInt("bad", 1), 1u);
    EXPECT_EQ(props.getUInt("empty", 1), 1u);
    EXPECT_FALSE(props.has("missing"));

    // Unlike the typed reads, get() inserts an empty entry for a missing key, so has() changes
    // from false to true.
    EXPECT_EQ(props.get("missing"), "");
    EXPECT_TRUE(props.has("missing"));
    props.remove("missing");
    EXPECT_FALSE(props.has("missing"));
    props.clear();
    EXPECT_TRUE(props.getProperties().empty());
}
