/*
 * Captures standard error and compares the whole text, so a missing or doubled newline fails too.
 */
#include "platform/host/HostLog.h"

#include <gtest/gtest.h>

#include "platform/StderrCapture.h"

TEST(HostLogTest, OneLinePerMessageOnStandardError)
{
    StderrCapture capture;
    HostLog::write("Error removing file %s: %s", "/a/b", "Permission denied");
    HostLog::write("%s", std::string(2000, 'x').c_str());
    // Here the percent sign is plain text, not a conversion.
    HostLog::line("100% plain");
    std::string text = capture.finish();
    EXPECT_EQ(text, "Error removing file /a/b: Permission denied\n" + std::string(2000, 'x') + "\n100% plain\n");
}
