/*
 * Checks that HostModule loads a shared library by bare name from beside the program, keeps it
 * open for later callers, and explains each refusal.
 */
#include "platform/host/HostModule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostModuleTest, OpensAModuleBesideTheProgramOnceAndReachesItsEntryPoints)
{
    // Holds only if nothing earlier in this process has opened the probe.
    EXPECT_FALSE(HostModule::isOpen("zemble-orin-probe"));
    // Filled beforehand to show that a successful open clears the reason.
    std::string reason = "left over";
    HostModule* probe = HostModule::open("zemble-orin-probe", reason);
    ASSERT_NE(probe, nullptr) << reason;
    EXPECT_TRUE(reason.empty());
    EXPECT_TRUE(HostModule::isOpen("zemble-orin-probe"));

    auto answer = probe->entryAs<int (*)()>("zembleModuleProbe");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(probe->entry("noSuchEntry"), nullptr);

    // A second open returns the same object instead of loading the module again.
    EXPECT_EQ(HostModule::open("zemble-orin-probe", reason), probe);
}

TEST(HostModuleTest, AModuleThatCannotBeOpenedGivesItsReasonEveryTime)
{
    struct Case {
        const char* name;
        const char* reason;
    };
    // A name that is empty or contains a path is refused as a name, with a different reason from a
    // well-formed name that has no file.
    const Case cases[] = {
        {"zemble-orin-absent", "there is no zemble-orin-absent.so beside the program"},
        {"../zemble-orin-probe", "its name is not a module's name"},
        {"/tmp/zemble-orin-probe", "its name is not a module's name"},
        {"", "its name is not a module's name"},
    };
    for (const Case& c : cases) {
        // The second attempt shows that a failure leaves nothing behind that changes the answer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string reason;
            EXPECT_EQ(HostModule::open(c.name, reason), nullptr) << c.name;
            EXPECT_EQ(reason, c.reason) << c.name;
            EXPECT_FALSE(HostModule::isOpen(c.name)) << c.name;
        }
    }
}

} // namespace
