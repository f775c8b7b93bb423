/*
 * Checks when a parsed configuration counts as old, by running a table of game ids and texts
 * through the converter.
 */
#include "core/Config.h"
#include "online/SaveConverter.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

TEST(SaveConverter, RecognisesOldConfigurations)
{
    auto* device = new NullDevice;
    Device::setInstance(device);
    struct Case {
        const char* gameId;
        const char* text;
        bool old;
    };
    // The first two rows differ only in the version line, which turns the answer to false.
    const Case cases[] = {
        {"ZembleOrin", "max_episode 3\nhas_save_princess 1\npassed_save_princess 1\n", true},
        {"ZembleOrin", "max_episode 3\nhas_save_princess 1\npassed_save_princess 1\nversion 2.0\n", false},
        {"ZembleOrin", "max_episode 3\nhas_save_princess 1\n", false},
        {"ZembleOrin", "max_episode 3\n", false},
        {"ZembleVask", "max_episode 3\n", true},
        {"ZembleVask", "max_episode 3\nversion 1.4\n", false},
        {"ZembleVask", "sound 1\n", false},
        {"ZembleTarrow", "max_episode 3\nhas_save_princess 1\npassed_save_princess 1\n", false},
    };
    for (const Case& c : cases) {
        // The answer depends on the game as well: "max_episode 3" alone is old for ZembleVask but
        // not for ZembleOrin, which needs passed_save_princess too.
        device->gameId = c.gameId;
        Config config;
        config.parse(c.text, true);
        EXPECT_EQ(SaveConverter::isOldConfig(&config), c.old) << c.gameId << ": " << c.text;
    }
    EXPECT_FALSE(SaveConverter::isOldConfig(nullptr));
    Device::setInstance(nullptr);
}
