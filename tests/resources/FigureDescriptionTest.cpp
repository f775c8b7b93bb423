/*
 * Checks how layers of an XML background become rectangles, grouped first by sheet path and then
 * by layer name. Each test feeds literal XML through the local read helper, which parses it, runs
 * readFigureDescription and confirms that the reader left the XML cursor where it began. The cases
 * go from plain cells to absent sections, optional colours and numbers outside the integer range.
 */
#include "addons/ofxXmlSettings.h"
#include "resources/FigureDescription.h"

#include <gtest/gtest.h>

namespace {

// With `colours` left null the reader is asked for rectangles alone.
FigureDescription read(const std::string& text, FigureColours* colours = nullptr)
{
    ofxXmlSettings xml;
    EXPECT_TRUE(xml.loadFromBuffer(text));
    FigureDescription description = readFigureDescription(xml, colours);
    // Each tag the reader pushes into must be popped again, or a later reader of the same document
    // would start at the wrong depth.
    EXPECT_EQ(xml.getPushLevel(), 0);
    return description;
}

} // namespace

TEST(FigureDescription, CellsBecomeSheetRectangles)
{
    const FigureDescription description = read(R"(
        <Background>
          <Size width="96" height="96"/>
          <Layer name="fire" x="2" y="1" path="sheets/a.png" addition="extra/fire.png"/>
          <Layer name="water" x="1.9" y="0.5" path="sheets/a.png"/>
          <Layer name="earth" path="sheets/b.png"/>
          <Layer name="fire" x="0" y="3" path="sheets/b.png"/>
        </Background>
        <Background><Size width="1" height="1"/><Layer name="ignored" path="x.png"/></Background>)");

    // The second Background holds "x.png"; a count of two shows that only the first one is read.
    ASSERT_EQ(description.size(), 2u);
    const auto& a = description.at("sheets/a.png");
    // The cell index times the cell size: x 2 and y 1 with 96-pixel cells give 192 and 96.
    EXPECT_EQ(a.at("fire").rect, ofRectangle(192, 96, 96, 96));
    EXPECT_EQ(a.at("fire").addition, "extra/fire.png");
    EXPECT_EQ(a.at("water").rect, ofRectangle(96, 0, 96, 96)); // cut toward zero
    EXPECT_EQ(a.at("water").addition, "");
    const auto& b = description.at("sheets/b.png");
    EXPECT_EQ(b.at("earth").rect, ofRectangle(0, 0, 96, 96));
    EXPECT_EQ(b.at("fire").rect, ofRectangle(0, 288, 96, 96)); // one name, two sheets
}

TEST(FigureDescription, EmptyWithoutBackgroundOrSize)
{
    EXPECT_TRUE(read(R"(<Other><Size width="96" height="96"/><Layer name="a" path="p"/></Other>)").empty());
    // A Background without a Size has no cell size to multiply by, so its layers are dropped.
    EXPECT_TRUE(read(R"(<Background><Layer name="a" x="1" path="p"/></Background>)").empty());
    // A later layer of the same sheet and name replaces the earlier one.
    const FigureDescription description = read(R"(<Background><Size width="10" height="20"/>
        <Layer name="a" x="1" path="p"/><Layer name="a" x="2" path="p"/></Background>)");
    EXPECT_EQ(description.at("p").at("a").rect, ofRectangle(20, 0, 10, 20));
}

TEST(FigureDescription, BackgroundColours)
{
    const std::string text = R"(<Background><Size width="8" height="8"/>
        <Layer name="magenta" path="p" bgcolor="FF00FF00"/>
        <Layer name="prefixed" path="p" bgcolor="0x80112233"/>
        <Layer name="bad" path="p" bgcolor="zz"/>
        <Layer name="tooLong" path="p" bgcolor="1FFFFFFFF"/>
        <Layer name="empty" path="p" bgcolor=""/>
        <Layer name="none" path="p"/>
        <Layer name="twice" path="p" bgcolor="1"/><Layer name="twice" path="q" bgcolor="2"/></Background>)";
    FigureColours colours;
    const FigureDescription description = read(text, &colours);
    // Seven different names on "p": a bad colour does not cost a layer its rectangle.
    EXPECT_EQ(description.at("p").size(), 7u);
    // Text that is not hex, is empty or needs more than 32 bits leaves no entry. Colours are keyed
    // by layer name alone, so "twice" on sheet "q" replaces the 1 from sheet "p" with 2.
    const FigureColours expected = {{"magenta", 0xFF00FF00u}, {"prefixed", 0x80112233u}, {"twice", 2u}};
    EXPECT_EQ(colours, expected);

    // Without a colour map the colours are not read, and nothing else changes.
    EXPECT_EQ(read(text).at("p").size(), 7u);
}

TEST(FigureDescription, HostileNumbersStayDefined)
{
    const FigureDescription description = read(R"(<Background><Size width="2147483647" height="-5"/>
        <Layer name="big" x="1e300" y="-1e300" path="p"/><Layer name="nan" x="nan" y="inf" path="p"/></Background>)");
    // Both nan and inf count as cell 0, while a finite number that is too large is held at the
    // integer limit.
    EXPECT_EQ(description.at("p").at("nan").rect, ofRectangle(0, 0, 2147483647.0f, -5));
    // The row is held near -2147483648, and times the height of -5 that gives a positive y. The
    // product must be formed in floating point, as it does not fit an int.
    EXPECT_FLOAT_EQ(description.at("p").at("big").rect.y, 2147483647.0f * 5.0f);
}
