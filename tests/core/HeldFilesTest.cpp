#include "core/HeldFiles.h"
#include "core/WriteRetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gRetryLines;

void noteRetryLine(const std::string& line)
{
    gRetryLines.push_back(line);
}

class HeldFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeldFiles::clear();
        gRetryLines.clear();
    }
    void TearDown() override { HeldFiles::clear(); }
};

} // namespace

TEST_F(HeldFilesTest, AFileIsHeldWithItsReasonUntilLetGo)
{
    EXPECT_FALSE(HeldFiles::held("/d/a.xml"));
    EXPECT_TRUE(HeldFiles::hold("/d/a.xml", "Too many open files"));
    EXPECT_TRUE(HeldFiles::hold("/d/b.xml", "Cannot allocate memory"));
    EXPECT_FALSE(HeldFiles::hold("/d/b.xml", "Interrupted system call")) << "held already";
    EXPECT_TRUE(HeldFiles::held("/d/a.xml"));
    EXPECT_FALSE(HeldFiles::held("/d/a.xml.unreadable"));
    EXPECT_EQ(HeldFiles::reason("/d/b.xml"), "Cannot allocate memory");
    EXPECT_TRUE(HeldFiles::release("/d/a.xml"));
    EXPECT_FALSE(HeldFiles::release("/d/a.xml"));
    EXPECT_FALSE(HeldFiles::held("/d/a.xml"));
    EXPECT_EQ(HeldFiles::reason("/d/a.xml"), "");
    EXPECT_TRUE(HeldFiles::held("/d/b.xml"));
}

// A store's failed writes of a file left as it is this run were said by its
// read's line: they log nothing, nor does the write that works once it is let
// go; a streak already logged, or another cause after a quiet streak, is.
TEST_F(HeldFilesTest, WritesOfAHeldFileAddNoLines)
{
    const struct {
        const char* name;
        // Per write: 'h' failed on the held file, 'f' failed for another
        // cause, 'w' written (the file let go before it).
        const char* writes;
        std::vector<std::string> lines;
    } rows[] = {
        {"held, then let go and written", "hhw", {}},
        {"held, then failing for another cause", "hfw",
         {"store: /d/a.xml could not be written (full); kept in memory and tried again every 3 s",
          "store: /d/a.xml is written again"}},
        {"failing, then held", "fhw",
         {"store: /d/a.xml could not be written (full); kept in memory and tried again every 3 s",
          "store: /d/a.xml is written again"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gRetryLines.clear();
        WriteRetry retry("store", &noteRetryLine);
        for (const char* write = row.writes; *write != '\0'; ++write) {
            if (*write == 'h')
                HeldFiles::hold("/d/a.xml", "Too many open files");
            else
                HeldFiles::release("/d/a.xml");
            retry.record("/d/a.xml", *write == 'w', *write == 'f' ? "full" : "");
            EXPECT_EQ(retry.failing(), *write != 'w');
        }
        EXPECT_EQ(gRetryLines, row.lines);
    }
}
