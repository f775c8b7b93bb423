/*
 * Checks that formatText fills a format from its arguments and, when they do not fit, returns the
 * format itself and prints one OF_WARNING line.
 */
#include "core/TextFormat.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

TEST(TextFormat, FormatsOrGivesTheFormatBack)
{
    EXPECT_EQ(formatText("%d items of %s", 3, "x"), "3 items of x");
    EXPECT_EQ(formatText("%s", std::string("text")), "text");
    EXPECT_EQ(formatText("100%%"), "100%");

    for (const char* bad : {"%s and %s", "%d"}) {
        StdoutCapture capture;
        // One argument is too few for two %s; text does not suit %d.
        std::string result = std::string(bad) == "%d" ? formatText(bad, "text") : formatText(bad, "one");
        std::string log = capture.finish();
        EXPECT_EQ(result, bad);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("OF_WARNING"), std::string::npos);
    }
}
