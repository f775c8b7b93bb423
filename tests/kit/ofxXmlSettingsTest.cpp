/*
 * Loads short XML strings into a settings object and checks what its queries return for tag paths,
 * tag indexes, defaults and push levels. The first test queries from the document root, then moves
 * the root of the paths down with push and up again with pop. The second loads malformed text over
 * a good document, while a tag is still pushed.
 */
#include "addons/ofxXmlSettings.h"

#include <gtest/gtest.h>

TEST(ofxXmlSettings, TagPathsIndexesAndPushLevels)
{
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<a><b x=\"1\">t</b><b>u</b><c><d>4.5</d></c></a>"));
    EXPECT_EQ(xml.getNumTags("a"), 1);
    EXPECT_EQ(xml.getNumTags("a:b"), 2);
    EXPECT_EQ(xml.getValue("a:b", "", 1), "u");
    // Indexes count same-named siblings from 0: 1 is the second b, and 2 is past the end, so the
    // default comes back.
    EXPECT_EQ(xml.getValue("a:b", "d", 2), "d");
    EXPECT_EQ(xml.getAttribute("a:b", "x", 0), 1);
    EXPECT_EQ(xml.getAttribute("a:b", "x", 5, 1), 5);
    EXPECT_EQ(xml.getAttribute("a:b", "x", std::string("none")), "1");
    EXPECT_DOUBLE_EQ(xml.getValue("a:c:d", 0.0), 4.5);
    // The type of the default chooses the conversion, so 4.5 reads as 4 through an int.
    EXPECT_EQ(xml.getValue("a:c:d", 0), 4);
    EXPECT_EQ(xml.getValue("a:c", 7), 7);  // an element without text
    EXPECT_TRUE(xml.tagExists("a:b", 1));
    EXPECT_FALSE(xml.tagExists("a:b", 2));
    EXPECT_FALSE(xml.tagExists("a:x:b"));
    EXPECT_EQ(xml.getCurrentElement(), nullptr);
    EXPECT_EQ(xml.getCurrentNode(), &xml.getDocument());

    ASSERT_TRUE(xml.pushTag("a"));
    EXPECT_EQ(xml.getPushLevel(), 1);
    EXPECT_STREQ(xml.getCurrentElement()->Value(), "a");
    EXPECT_EQ(xml.getNumTags("b"), 2);
    EXPECT_FALSE(xml.pushTag("missing"));
    EXPECT_EQ(xml.getPushLevel(), 1);
    ASSERT_TRUE(xml.pushTag("b", 1));
    EXPECT_STREQ(xml.getCurrentElement()->FirstChild()->Value(), "u");
    EXPECT_EQ(xml.popTag(), 1);
    EXPECT_EQ(xml.popTag(), 0);
    // Popping at level 0 stays at 0.
    EXPECT_EQ(xml.popTag(), 0);
    EXPECT_EQ(xml.getNumTags("a:b"), 2);
}

TEST(ofxXmlSettings, BadTextGivesAnEmptyDocument)
{
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFromBuffer("<a><b/></a>"));
    ASSERT_TRUE(xml.pushTag("a"));
    EXPECT_FALSE(xml.loadFromBuffer("<a><b></a>"));
    EXPECT_EQ(xml.getPushLevel(), 0);
    EXPECT_EQ(xml.getNumTags("a"), 0);
    EXPECT_EQ(xml.getValue("a", "d"), "d");
}
