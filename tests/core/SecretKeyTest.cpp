/*
 * Checks that an acceptable environment setting is used as the key and that a refused one gives
 * the default along with a warning. The environment is shared by the whole process, so each
 * setting lives in a scoped object that removes it again.
 */
#include "core/SecretKey.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets the key's environment variable for one scope.
class SecretKeySetting {
public:
    explicit SecretKeySetting(const char* value) { setenv(SecretKey::kEnvironmentVariable, value, 1); }
    ~SecretKeySetting() { unsetenv(SecretKey::kEnvironmentVariable); }
};

} // namespace

TEST(SecretKey, SettingOrDefault)
{
    unsetenv(SecretKey::kEnvironmentVariable);
    // Read while the variable is unset, so this is the default that refused settings are compared
    // with.
    std::string fallback = SecretKey::value();
    ASSERT_EQ(fallback.size(), SecretKey::kLength);
    for (char c : fallback)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e);

    {
        SecretKeySetting setting("0123456789abcdef");
        EXPECT_EQ(SecretKey::value(), "0123456789abcdef");
    }
    const char* refused[] = {"0123456789abcde", "0123456789abcdefg", "0123456789abcd\x7f"};
    for (const char* value : refused) {
        SecretKeySetting setting(value);
        // Capturing has to start before value() is called, or the warning would be missed.
        StdoutCapture capture;
        EXPECT_EQ(SecretKey::value(), fallback);
        std::string log = capture.finish();
        EXPECT_NE(log.find("OF_WARNING"), std::string::npos);
        EXPECT_EQ(log.find("0123456789"), std::string::npos) << "the refused value must not be logged";
    }
}
