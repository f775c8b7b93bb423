/*
 * Lets two threads write 500 lines each to one open trace, then reads the file back to see that no
 * line was lost or mixed with another.
 */
#include "core/Trace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

TEST(TraceThreads, TwoWritersGiveWholeLines)
{
    TempDir dir;
    ASSERT_TRUE(Trace::open(dir.file("t.txt")));
    auto writer = [](const char* kind) {
        for (int i = 0; i < 500; ++i)
            Trace::write(kind, "line " + std::to_string(i));
    };
    std::thread a(writer, "sound");
    std::thread b(writer, "music");
    a.join();
    b.join();
    Trace::close();
    std::istringstream in(TempDir::read(dir.file("t.txt")));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // rfind with position 0 matches only at the start of the line.
        EXPECT_TRUE(line.rfind("sound line ", 0) == 0 || line.rfind("music line ", 0) == 0) << line;
    }
    EXPECT_EQ(lines, 1000);
}
