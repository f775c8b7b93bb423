// The modules reached from a thread that is never waited for (a movie's
// worker opens the movie module on its own) while the program ends.
#include "platform/host/HostModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> stage{0};

} // namespace

// The program's end runs its exit handlers and static destructors in turn
// while such a thread may be inside HostModule::open: the list of modules it
// reads and adds to is still there. Here the thread starts on the list once
// the program has begun to end, and the last handler lets the end go on only
// when the thread is through.
TEST(HostModuleThreadsDeathTest, AThreadOpensAModuleWhileTheProgramEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the list of modules exists: runs after whatever
            // ends it.
            std::atexit([] {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (stage.load() != 2) {
                    if (std::chrono::steady_clock::now() > end)
                        _exit(3);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            std::string reason;
            HostModule::open("zemble-orin-absent", reason);
            // Registered last: runs first.
            std::atexit([] { stage.store(1); });
            std::thread([] {
                while (stage.load() != 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::string why;
                const bool same = HostModule::open("zemble-orin-absent", why) == nullptr &&
                                  why == "there is no zemble-orin-absent.so beside the program";
                HostModule::open("zemble-orin-other", why);
                stage.store(same ? 2 : 0);
            }).detach();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
