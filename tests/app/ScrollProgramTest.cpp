// The desktop program with the sample Credits list: the wheel over the list
// and a flick both scroll it, the flick up to its far end.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The content's y of the scroll view's dump line; NaN without one.
float contentY(const std::string& dump, const std::string& name)
{
    for (const std::string& line : lines(dump)) {
        if (line.find("name=\"" + name + "\"") == std::string::npos)
            continue;
        std::string content = dumpField(line, "content");
        size_t comma = content.find(',');
        if (comma != std::string::npos)
            return std::strtof(content.c_str() + comma + 1, nullptr);
    }
    return std::nanf("");
}

} // namespace

TEST(ScrollProgram, CreditsListScrollsByWheelAndFlick)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\ncmd - layout Credits crossfade\nwait 30\nhover 512 330\nwheel 0 200\nwait 100\n"
                       "dump " + dir.file("d1.txt") + "\ndown 512 400\nmove 512 300\nwait 1\nmove 512 200\n"
                       "up 512 200\nwait 150\ndump " + dir.file("d2.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " +
                                         dir.file("trace.txt") + " --script " + dir.file("s.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d1.txt")), "credits_list"), -200.0f, 0.5f);
    EXPECT_NEAR(contentY(TempDir::read(dir.file("d2.txt")), "credits_list"), -300.0f, 0.5f);
}
