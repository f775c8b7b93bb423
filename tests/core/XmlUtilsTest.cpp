/*
 * Covers the XML helpers from both ends: texts are parsed into a document and read through the
 * attribute and text readers, and a document built with the append calls is printed and parsed
 * again. Other tests hold the limits of the bounded parser, the depth count, and the time and
 * alignment helpers. The readers take a default, and much of what is checked is when that default
 * is used and when a bad value is read anyway.
 */
#include "core/XmlUtils.h"
#include "support/NullServiceHooks.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Parses `text` and returns its root (kept alive by the fixture's document).
class XmlTest : public ::testing::Test {
protected:
    // The element belongs to doc_, so a pointer from an earlier call must not be used after the
    // next parse into it.
    const TiXmlElement* root(const std::string& text)
    {
        EXPECT_TRUE(xmlParseDocument(doc_, text)) << text;
        return doc_.RootElement();
    }
    TiXmlDocument doc_;
};

// Elements inside one another, so the depth equals the argument: nested(2) is "<e><e></e></e>".
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

size_t lineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST_F(XmlTest, AttributeReaders)
{
    const TiXmlElement* e =
        root("<e n=\"12abc\" t=\"true\" one=\"1\" c=\"ffffffff\" bad=\"12zz\" empty=\"\" p1=\"10\" p3=\"10, 20, 30\""
             " r2=\"2, 5\" r1=\"5\" f=\"1.5x\" q_x=\"3\">text</e>");
    EXPECT_EQ(xmlAttrInt(e, "missing", 7), 7);
    EXPECT_EQ(xmlAttrInt(e, "n", 7), 12);
    EXPECT_EQ(xmlAttrInt(nullptr, "n", 7), 7);
    EXPECT_EQ(xmlAttrInt(e, "", 7), 7);
    // The word "true" is not read as 1, so the result is false although the default is true. The
    // default serves the missing attribute two lines below.
    EXPECT_FALSE(xmlAttrBool(e, "t", true));
    EXPECT_TRUE(xmlAttrBool(e, "one", false));
    EXPECT_TRUE(xmlAttrBool(e, "missing", true));
    // Unsigned values are hexadecimal. Unlike the int reader, which takes 12 from "12abc", this
    // one refuses "12zz" as a whole and gives the default, while an empty value reads as 0.
    EXPECT_EQ(xmlAttrUInt(e, "c", 1), 0xFFFFFFFFu);
    EXPECT_EQ(xmlAttrUInt(e, "bad", 1), 1u);
    EXPECT_EQ(xmlAttrUInt(e, "empty", 1), 0u);
    EXPECT_EQ(xmlAttrUInt(e, "missing", 1), 1u);
    EXPECT_EQ(xmlAttrString(e, "empty", "d"), "");
    EXPECT_EQ(xmlAttrString(e, "missing", "d"), "d");
    EXPECT_FLOAT_EQ(xmlAttrFloat(e, "f", 0), 1.5f);

    const ofPoint def(1, 2, 3);
    // Coordinates the text does not give stay as in the default: "10" replaces x alone. The third
    // number of p3 is ignored, so z stays 3, not 30.
    EXPECT_EQ(xmlAttrPoint(e, "p1", def), ofPoint(10, 2, 3));
    EXPECT_EQ(xmlAttrPoint(e, "p3", def), ofPoint(10, 20, 3));
    EXPECT_EQ(xmlAttrPoint(e, "missing", def), def);
    // Reads q_x and q_y as separate attributes; q_y is absent, so y keeps the default 2.
    EXPECT_EQ(xmlAttrPointXY(e, "q", def), ofPoint(3, 2, 3));

    // "2, 5" is a range to draw from, so repeated draws can only be checked against its two ends.
    for (int i = 0; i < 50; ++i) {
        float r = xmlAttrRandomFloat(e, "r2", 0);
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 5.0f);
    }
    // A single number is a range of one value, and an empty text gives the default.
    EXPECT_EQ(xmlAttrRandomFloat(e, "r1", 0), 5.0f);
    EXPECT_EQ(xmlAttrRandomFloat(e, "empty", 9), 9.0f);

    EXPECT_EQ(xmlText(e, "d"), "text");
    EXPECT_EQ(xmlText(nullptr, "d"), "d");
}

TEST_F(XmlTest, TextReadersAndWriters)
{
    TiXmlDocument doc;
    TiXmlElement* top = xmlAppendElement(&doc, "Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(xmlAppendElement(nullptr, "x"), nullptr);
    EXPECT_EQ(xmlAppendElement(top, ""), nullptr);
    xmlAppendInt(xmlAppendElement(top, "I"), -42);
    xmlAppendBool(xmlAppendElement(top, "B"), true);
    xmlAppendText(xmlAppendElement(top, "T"), "");
    xmlAppendText(xmlAppendElement(top, "F"), "2.5");
    // An empty text still leaves the element, printed as "<T />". Read back below as an int it
    // gives the default 5, not 0.
    EXPECT_EQ(xmlPrint(doc), "<Top>\n\t<I>-42</I>\n\t<B>1</B>\n\t<T />\n\t<F>2.5</F>\n</Top>\n");

    const TiXmlElement* e = root(xmlPrint(doc));
    EXPECT_EQ(xmlTextInt(e->FirstChildElement("I"), 0), -42);
    EXPECT_TRUE(xmlTextBool(e->FirstChildElement("B"), false));
    EXPECT_EQ(xmlTextInt(e->FirstChildElement("T"), 5), 5);
    EXPECT_FLOAT_EQ(xmlTextFloat(e->FirstChildElement("F"), 0), 2.5f);
}

TEST_F(XmlTest, BoundedReaderRefusesDeepAndHugeTexts)
{
    TiXmlDocument doc;
    EXPECT_TRUE(xmlParseDocument(doc, nested(200)));
    // The greatest allowed depth is itself accepted; 300 levels are beyond it.
    EXPECT_TRUE(xmlParseDocument(doc, nested(kXmlMaxDepth)));

    StdoutCapture capture;
    bool deep = xmlParseDocument(doc, nested(300), "deep.xml");
    std::string log = capture.finish();
    EXPECT_FALSE(deep);
    // The root of the text parsed just before is gone too: a refusal leaves the document empty,
    // not with its old content.
    EXPECT_EQ(doc.RootElement(), nullptr);
    EXPECT_EQ(lineCount(log), 1u) << log;
    EXPECT_NE(log.find("deep.xml"), std::string::npos);

    StdoutCapture capture2;
    // The tags add 7 bytes to a content of kXmlMaxTextBytes, so the text as a whole is over the
    // limit.
    EXPECT_FALSE(xmlParseDocument(doc, "<a>" + std::string(kXmlMaxTextBytes, 'x') + "</a>"));
    EXPECT_EQ(lineCount(capture2.finish()), 1u);

    // Unparsable texts read as a document without a root, without a log line.
    StdoutCapture capture3;
    EXPECT_FALSE(xmlParseDocument(doc, "<a><b></a>"));
    EXPECT_EQ(doc.RootElement(), nullptr);
    EXPECT_FALSE(xmlParseDocument(doc, ""));
    EXPECT_EQ(capture3.finish(), "");

    // A byte order mark is dropped; UTF-8 passes through unchanged.
    ASSERT_TRUE(xmlParseDocument(doc, "\xEF\xBB\xBF<a t=\"\xE2\x82\xAC\">\xC3\xA9</a>"));
    EXPECT_STREQ(doc.RootElement()->Attribute("t"), "\xE2\x82\xAC");
    EXPECT_EQ(xmlText(doc.RootElement(), ""), "\xC3\xA9");
}

TEST(XmlNestingDepth, FollowsTheParser)
{
    struct Case { const char* text; int depth; };
    // An empty element counts as a level while it lasts, but does not add to what follows: in the
    // first case the deepest path is a, c, d. Tags within quotes, comments, CDATA, processing
    // instructions and DOCTYPE count for nothing, closes before the root do not take the depth
    // below zero, and a "<" before a space opens no element.
    const Case cases[] = {
        {"<a><b/><c><d></d></c></a>", 3},
        {"<a x='<b><c>' y=\"</a>\"><b></b></a>", 2},
        {"<a><!-- <b><c><d> --><![CDATA[<e><f>]]><?pi <g>?><!DOCTYPE <h>></a>", 1},
        // A close inside a comment does not end an element.
        {"<a><b><!-- </b></a> --><c><d/></c></b></a>", 4},
        {"<?xml version=\"1.0\"?></x></y><a><b></b></a>", 2},
        {"<a>text & more < b</a>", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlNestingDepth(c.text), c.depth) << c.text;
}

TEST(XmlUtils, TimeSpans)
{
    struct Case { long seconds; unsigned colour; int flags; const char* want; };
    // Without flag 1 the two largest units are shown: 90061 is 1 day, 1 hour, 1 minute and 1
    // second, and the last two are dropped. With the flag 3725 goes down to seconds, later units
    // padded to two digits. A colour other than 0 puts a coloured colon between hours and minutes;
    // its alpha is ff at 3725 and 00 at 3726, whatever top byte was passed.
    const Case cases[] = {
        {90061, 0, 0, "1FORMAT_TIME_DAY 1FORMAT_TIME_HOUR"},
        {3725, 0, 1, "1FORMAT_TIME_HOUR 02FORMAT_TIME_MINUTE 05FORMAT_TIME_SECOND"},
        {3725, 0x00123456, 0, "1FORMAT_TIME_HOUR{{color=ff123456}}:{{/color}}2FORMAT_TIME_MINUTE"},
        {3726, 0xAA123456, 0, "1FORMAT_TIME_HOUR{{color=00123456}}:{{/color}}2FORMAT_TIME_MINUTE"},
        {65, 0, 0, "1FORMAT_TIME_MINUTE 5FORMAT_TIME_SECOND"},
        {0, 0, 1, "0FORMAT_TIME_SECOND"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTimeSpan(c.seconds, c.colour, c.flags), c.want) << c.seconds;
    // With a localisation the unit words are its texts.
    {
        // Serves as the localisation while it lives, so the bare keys are back after the block.
        // substr(12) cuts "FORMAT_TIME_" and would throw on a key shorter than that.
        struct Translating : NullServiceHooks {
            std::string localize(const std::string& key) const override
            {
                return "<" + key.substr(12) + ">";
            }
        } translating;
        EXPECT_EQ(formatTimeSpan(90061, 0, 0), "1<DAY> 1<HOUR>");
        EXPECT_EQ(formatTimeSpan(65, 0, 0), "1<MINUTE> 5<SECOND>");
    }
    EXPECT_EQ(formatTimeSpan(65, 0, 0), "1FORMAT_TIME_MINUTE 5FORMAT_TIME_SECOND");
}

TEST(XmlUtils, Alignment)
{
    struct Case { const char* keyword; unsigned code; };
    // The lowest hex digit is the horizontal place, the next the vertical one, the third the mode.
    // "NW" is 0x211, and a trailing "s" turns mode 2 into 1. "CH" and "CV" centre one axis and
    // leave the other 0; unknown or lower-case keywords give 0x200.
    const Case cases[] = {
        {"C", 0x222}, {"Cs", 0x122}, {"c", 0x200}, {"", 0x200}, {"NW", 0x211},
        {"SEs", 0x133}, {"CH", 0x202}, {"CVs", 0x120}, {"XX", 0x200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAlign(c.keyword), c.code) << c.keyword;
    // The parts are masked out but not shifted down, so the vertical 3 comes back as 0x30.
    EXPECT_EQ(alignHorizontal(0x133), 0x3u);
    EXPECT_EQ(alignVertical(0x133), 0x30u);
    EXPECT_EQ(alignMode(0x133), 0x100u);
}
