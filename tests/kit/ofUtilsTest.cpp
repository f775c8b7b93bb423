/*
 * These tests pin down the text and path helpers, the log's line format and the elapsed clock.
 * Path resolution depends on a root kept for the whole process, so those tests share a fixture
 * that puts it back. Log output is read by capturing stdout around each call.
 */
#include "support/StdoutCapture.h"
#include "types/ofPoint.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

// The data-path state is process-wide; each test restores what it changed.
class DataPathTest : public ::testing::Test {
protected:
    void TearDown() override { ofSetDataPathRoot("data/"); }
};

} // namespace

TEST_F(DataPathTest, ResolvesAgainstTheRootUntilDisabled)
{
    ofSetDataPathRoot("/bundle/");
    EXPECT_EQ(ofToDataPath("."), "/bundle/.");
    EXPECT_EQ(ofToDataPath(""), "/bundle/");
    // The "{loc}" folder is dropped together with its slash, so no double slash stays behind.
    EXPECT_EQ(ofToDataPath("x/{loc}/y.png"), "/bundle/x/y.png");
    // A path already under the root is not prefixed again, so resolving twice gives the same
    // result.
    EXPECT_EQ(ofToDataPath("/bundle/a.png"), "/bundle/a.png");
    EXPECT_EQ(ofToDataPath("C:/x"), "C:/x");
    EXPECT_EQ(ofToDataPath("/abs/a.png"), "/abs/a.png");
    // At the end of a name there is no slash to take, and only the marker itself goes.
    EXPECT_EQ(ofToDataPath("x{loc}"), "/bundle/x");
}

// Disabling is one-way for the process, so it runs in a child.
TEST(DataPathDeathTest, DisabledLeavesPathsAlone)
{
    EXPECT_EXIT(
        {
            ofSetDataPathRoot("/bundle/");
            ofDisableDataPath();
            bool ok = ofToDataPath("images/a.png") == "images/a.png" && ofToDataPath("x/{loc}/y.png") == "x/y.png";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Conversions, ReadLeadingNumbersAndClamp)
{
    EXPECT_EQ(ofToInt("12abc"), 12);
    EXPECT_EQ(ofToInt("abc"), 0);
    EXPECT_EQ(ofToInt("  -7"), -7);
    // Numbers beyond the int range stop at its ends instead of wrapping.
    EXPECT_EQ(ofToInt("99999999999999999999"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(ofToInt("-99999999999999999999"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(ofToFloat("1.5x"), 1.5f);
    EXPECT_FLOAT_EQ(ofToFloat("x1.5"), 0.0f);
    EXPECT_EQ(ofToStringPrecision(3.14159, 2), "3.14");
    EXPECT_EQ(ofToString(-3), "-3");
    EXPECT_EQ(ofToString(4000000000UL), "4000000000");

    // Empty pieces are dropped, both between two commas and after the last one.
    std::vector<std::string> pieces = ofSplitString("a,,b,", ",");
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ofSplitString("", ",").empty());

    // Reading stops at the first piece that is no number: z stays 0 and the 4 is never reached.
    ofPoint p = ofToPoint("1.5 2 x 4");
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST(VAArgs, BuildsTextsOfAnyLength)
{
    EXPECT_EQ(ofVAArgsToString("%d-%s", 4, "x"), "4-x");
    // Long enough that a fixed buffer of a few kilobytes would cut it.
    std::string big(20000, 'a');
    EXPECT_EQ(ofVAArgsToString("%s", big.c_str()).size(), 20000u);
    EXPECT_EQ(ofVAArgsToString(static_cast<const char*>(nullptr)), "");
}

TEST(Log, WritesOneTimestampedLineFromWarningOn)
{
    // `name` is the level's label in the line, and `written` tells whether the level prints at
    // all.
    struct Case { int level; const char* name; bool written; };
    const Case cases[] = {
        {OF_LOG_VERBOSE, "", false},
        {OF_LOG_NOTICE, "", false},
        {OF_LOG_WARNING, "OF_WARNING", true},
        {OF_LOG_ERROR, "OF_ERROR", true},
        {OF_LOG_FATAL_ERROR, "OF_FATAL_ERROR", true},
        {7, "", true},
    };
    for (const Case& c : cases) {
        StdoutCapture capture;
        ofLog(c.level, "%s", "hello");
        std::string out = capture.finish();
        if (!c.written) {
            EXPECT_EQ(out, "") << c.level;
            continue;
        }
        // An unknown level such as 7 prints with an empty label, so its line has ": : hello" after
        // the time.
        std::regex line(std::string(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}: )") + c.name + ": hello\n$");
        EXPECT_TRUE(std::regex_match(out, line)) << out;
    }
    // A message with percent signs goes through as it is.
    StdoutCapture capture;
    // This overload takes a finished text, so "%s" and "%n" must not be read as formats with
    // arguments that were never passed.
    ofLog(OF_LOG_WARNING, std::string("100% %s %n"));
    EXPECT_NE(capture.finish().find(": OF_WARNING: 100% %s %n\n"), std::string::npos);
}

TEST(Clock, ElapsedTimeGrows)
{
    ofResetElapsedTimeCounter();
    ofSleepMillis(20);
    float elapsed = ofGetElapsedTimef();
    // The lower bound is under the 20 ms slept to allow for clock rounding, and the upper one
    // leaves room for a busy machine.
    EXPECT_GE(elapsed, 0.015f);
    EXPECT_LT(elapsed, 5.0f);
}
