#include "platform/host/HostEnvironment.h"

#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Each case runs in a child of its own: the environment is the process's.

// The libraries' variables reach the process, while the game's programs keep
// the environment the game had.
TEST(HostEnvironmentTest, LibrariesGetTheirVariablesAndTheGameKeepsItsOwn)
{
    EXPECT_EQ(runChildToItsEnd([] {
                  ::setenv("ZEMBLE_ENV_TEST_SHARED", "game", 1);
                  HostEnvironment::setForLibraries({{"ZEMBLE_ENV_TEST_SHARED", "library"}, {"ZEMBLE_ENV_TEST_NEW", "1"}});
                  const char* game = HostEnvironment::gameValue("ZEMBLE_ENV_TEST_SHARED");
                  const char* process = std::getenv("ZEMBLE_ENV_TEST_SHARED");
                  if (game == nullptr || std::strcmp(game, "game") != 0)
                      return 1;
                  if (process == nullptr || std::strcmp(process, "library") != 0)
                      return 2;
                  if (HostEnvironment::gameValue("ZEMBLE_ENV_TEST_NEW") != nullptr ||
                      std::getenv("ZEMBLE_ENV_TEST_NEW") == nullptr)
                      return 3;
                  return 0;
              }),
              0);
}

// Variables set after the libraries' (as the libraries themselves may set
// them), many enough that the C library moves its own array more than once,
// leave the game's environment readable and as it was, also where the game's
// environment was the C library's own array (a variable set before).
TEST(HostEnvironmentTest, TheGameEnvironmentOutlivesLaterVariables)
{
    EXPECT_EQ(runChildToItsEnd([] {
                  ::setenv("ZEMBLE_ENV_TEST_BEFORE", "kept", 1);
                  HostEnvironment::setForLibraries({{"ZEMBLE_ENV_TEST_LIBRARY", "1"}});
                  for (int i = 0; i < 300; ++i)
                      ::setenv(("ZEMBLE_ENV_TEST_AFTER_" + std::to_string(i)).c_str(), "1", 1);
                  ::unsetenv("ZEMBLE_ENV_TEST_BEFORE");
                  const char* kept = HostEnvironment::gameValue("ZEMBLE_ENV_TEST_BEFORE");
                  if (kept == nullptr || std::strcmp(kept, "kept") != 0)
                      return 1;
                  if (HostEnvironment::gameValue("ZEMBLE_ENV_TEST_AFTER_0") != nullptr ||
                      HostEnvironment::gameValue("ZEMBLE_ENV_TEST_LIBRARY") != nullptr)
                      return 2;
                  return 0;
              }),
              0);
}
