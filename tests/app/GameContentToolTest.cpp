// The game content generator refuses tables that lack a column or name an
// element or an artifact no table defines: one line naming the file, the row
// and the column, exit status 2, nothing written.
#include "ProgramSupport.h"

#include "support/BuildPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Copied in full for each case. A case's table must be listed here, or its edit would never be
// applied.
const char* const kTables[] = {"packages.csv", "groups.csv", "elements.csv", "reactions.csv", "artifacts.csv"};

// Changes the first occurrence only and works on its own copy. Text without a match comes back
// unchanged, which the test uses to notice an edit that did nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(GameContentToolTest, BadTablesAreRefusedWithTheirFileRowAndColumn)
{
    struct Case {
        const char* table;
        std::string from;
        std::string to;
        // The start of the expected message, after the content folder's path.
        std::string said;
    };
    // Rows are counted with the header as row 1, so 'Slat' in the first line of data is reported
    // in row 2.
    const Case cases[] = {
        {"packages.csv", ",need_artifacts\n", "\n", "packages.csv: row 1, column need_artifacts: the header lacks"},
        {"artifacts.csv", "id,elements,", "id,parts,", "artifacts.csv: row 1, column elements: the header lacks"},
        {"packages.csv", "Flour Water Salt Heat,Bread", "Flour Water Slat Heat,Bread",
         "packages.csv: row 2, column start: unknown element 'Slat'"},
        {"packages.csv", ",Toast,", ",Tost,", "packages.csv: row 3, column final_element: unknown element 'Tost'"},
        {"artifacts.csv", "\"Salt, Salt, Water\"", "\"Salt, Sugar, Water\"",
         "artifacts.csv: row 2, column elements: unknown element 'Sugar'"},
        {"packages.csv", "art_brine", "art_pickle", "packages.csv: row 4, column need_artifacts: unknown artifact 'art_pickle'"},
    };
    const std::string source = BuildPaths::fixturesDir() + "/app/kitchen_game/";
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* table : kTables) {
            std::string text = TempDir::read(source + table);
            if (std::string(table) == c.table) {
                std::string edited = replaced(text, c.from, c.to);
                // Fails when the fixture no longer contains the text to replace; otherwise the
                // tool would be given valid tables.
                ASSERT_NE(edited, text) << c.said;
                text = edited;
            }
            dir.write(std::string("content/") + table, text);
        }
        // 2>&1 brings the error stream into output, so the one-line check below covers both
        // streams.
        std::string output;
        int status = runCommand("/usr/bin/python3 " + BuildPaths::sourceDir() + "/tools/make_game_content.py --bundle " +
                                    dir.file("out") + " --content " + dir.file("content") + " 2>&1",
                                output);
        EXPECT_EQ(status, 2) << output;
        EXPECT_EQ(lines(output).size(), 1u) << output;
        EXPECT_NE(output.find(dir.file("content") + "/" + c.said), std::string::npos) << output;
        // The refusal has to be the tool's own message, not an uncaught Python exception.
        EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;
        // Even the output folder must not exist, so the tables have to be checked before it is
        // created.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << c.said;
    }
}
