// Two scripted fixed-step runs of the desktop program on fresh documents
// folders write the same saves, configuration and trace: every clock of such a
// run is the virtual one and its random choices start from the same seed.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RepeatableRun, TwoScriptedRunsWriteTheSameFiles)
{
    TempDir dir;
    dir.write("s.txt", "wait 12\nreact main_game_1 Earth Fire\nwait 30\nreact main_game_1 Water Fire\nwait 60\nquit\n");
    const std::vector<std::string> files = {"t.txt", "config.txt", "main_game_1_save.xml", "opened_elements_save.xml"};
    std::vector<std::string> first;
    for (const char* run : {"a", "b"}) {
        std::string docs = dir.file(run);
        ProgramRun program = runProgram(dir, "--headless --fixed-step 20 --documents " + docs + " --trace " + docs +
                                                 "/t.txt --script " + dir.file("s.txt"));
        ASSERT_EQ(program.code, 0) << program.err;
        for (size_t i = 0; i < files.size(); ++i) {
            std::string text = TempDir::read(docs + "/" + files[i]);
            ASSERT_FALSE(text.empty()) << files[i];
            if (first.size() < files.size())
                first.push_back(text);
            else
                EXPECT_EQ(text, first[i]) << files[i];
        }
    }
    // The script's clock starts at the same instant every time.
    EXPECT_EQ(configValue(first[1], "social_net_session_end").rfind("17672256", 0), 0u) << first[1];
}
