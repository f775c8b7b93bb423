// A push gift through the program's `push` command on both profiles: an amount
// that is not a whole number from 1 to the balance limit is refused whole
// (the balance stays, no box, one log line each); 100 is credited once, with
// its "Your reward" box.
#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The balance written to the config before the start. Later checks are relative to it, so the one
// accepted gift of 100 must give 1150.
constexpr long long kManaBefore = 1050;

// The item is pasted as raw JSON, the only entry of "items", so a caller can pass a malformed one.
// The id stays "b" and only the number tells gifts apart.
std::string gift(int number, const std::string& item)
{
    return R"(push {"aps":{"alert":"Gift"},"zemble":{"id":"b","number":)" + std::to_string(number) +
           R"(,"params":{"items":[)" + item + R"(]}}})";
}

// The amount goes in without quotes, so the caller picks its JSON type: 100 gives a number,
// "\"100\"" a string, and digits too long for an integer type reach the program as written.
std::string mana(const std::string& amount)
{
    return R"({"name":"mana","amount":)" + amount + R"(,"showAmount":true})";
}

// The dump's line "dialogs state=N current=NAME queued=N".
std::string dialogsLine(const std::string& dump)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("dialogs ", 0) == 0)
            return line;
    // An empty result makes the searches for "current=" fail, so a dump without the line cannot
    // pass.
    return std::string();
}

} // namespace

TEST(PushGiftProgram, OnlyAWholeAmountWithinTheLimitReachesTheBalance)
{
    // 2147483648 is one above the limit and 9223372036854775808 one above the largest signed
    // 64-bit value. The last entry has no amount at all.
    const std::vector<std::string> refused = {
        mana("99999999999999999999999"), mana("2147483648"), mana("9223372036854775808"), mana("-500"),
        mana("0"),                       mana("1.5"),        mana("\"100\""),
        R"({"name":"mana","showAmount":true})",
    };
    for (const char* profile : {"phone", "tablet"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string d = dir.file("D");
        // This comes before the write below, which reads config.txt back and keeps its text ahead
        // of the new lines.
        quietBonuses(d);
        dir.write("D/config.txt", TempDir::read(d + "/config.txt") + "showed_intro 1\ninitgame_params_mana " +
                                      std::to_string(kManaBefore) + "\ninitgame_params_mana_buy 0\n");
        std::ostringstream script;
        script << "wait 20\ndump " << d << "/before.txt\n";
        // The refused gifts take numbers 1 to 8 and the good one 50, so none repeats an earlier
        // message.
        for (size_t i = 0; i < refused.size(); ++i)
            script << gift(static_cast<int>(i + 1), refused[i]) << "\nwait 10\ndump " << d << "/refused" << i
                   << ".txt\n";
        // The same message is pushed twice with a dump after each, so a second credit would show
        // as 1250 in again.txt.
        script << gift(50, mana("100")) << "\nwait 10\ndump " << d << "/credited.txt\n"
               << gift(50, mana("100")) << "\nwait 10\ndump " << d << "/again.txt\nquit\n";
        dir.write("s.txt", script.str());
        ProgramRun r = runProgram(dir, "--headless --fixed-step 50 --profile " + std::string(profile) +
                                           " --documents " + d + " --script " + dir.file("s.txt"));
        ASSERT_EQ(r.code, 0) << r.err;

        const std::string before = TempDir::read(d + "/before.txt");
        // Without this starting balance the unchanged amounts below would prove nothing.
        ASSERT_EQ(goodAmount(before, "mana"), kManaBefore) << before;
        ASSERT_NE(dialogsLine(before).find("current=-"), std::string::npos) << dialogsLine(before);
        for (size_t i = 0; i < refused.size(); ++i) {
            SCOPED_TRACE(refused[i]);
            const std::string dump = TempDir::read(d + "/refused" + std::to_string(i) + ".txt");
            EXPECT_EQ(goodAmount(dump, "mana"), kManaBefore);
            // No box is open and none waits in the queue.
            EXPECT_NE(dialogsLine(dump).find("current=- queued=0"), std::string::npos) << dialogsLine(dump);
        }
        size_t refusals = 0;
        // Each matching line adds one, from either output stream.
        for (const std::string& line : lines(r.out + r.err))
            refusals += line.find("push: a gift's amount is not a whole number from 1 to 2147483647; refused") !=
                        std::string::npos;
        EXPECT_EQ(refusals, refused.size()) << r.out << r.err;

        const std::string credited = TempDir::read(d + "/credited.txt");
        EXPECT_EQ(goodAmount(credited, "mana"), kManaBefore + 100);
        EXPECT_NE(dialogsLine(credited).find("current=shop_bonus_box"), std::string::npos) << dialogsLine(credited);
        EXPECT_NE(credited.find("text=\"Your reward\""), std::string::npos) << credited;
        const std::string again = TempDir::read(d + "/again.txt");
        EXPECT_EQ(goodAmount(again, "mana"), kManaBefore + 100) << "the same message is credited once";
        // Read after the program has quit, so this is the balance kept for the next start.
        EXPECT_EQ(configValue(TempDir::read(d + "/config.txt"), "initgame_params_mana"),
                  std::to_string(kManaBefore + 100));
    }
}
