/*
 * Exercises a small settings store that knows four keys, has a default for each and keeps its
 * values in a property list inside a given folder. Values are strings underneath, with booleans
 * read from and written to the same entries. Persistence is checked from outside the store: by the
 * file's mode and text, and by a child process that opens the same folder.
 */
#include "platform/ios/IOSExternalConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/StderrCapture.h"
#include "platform/host/HostFiles.h"
#include "support/TempDir.h"

namespace {

// Reads the language in a new process over the folder: 0 when it is `expected`.
int languageInChild(const std::string& folder, const std::string& expected)
{
    pid_t child = fork();
    if (child == 0) {
        IOSExternalConfig store(folder);
        // The result travels back as the exit code. _exit skips the exit handlers and stream
        // buffers copied from the test process, which would otherwise run or be flushed twice.
        _exit(store.getString("options_language") == expected ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, so a crash is not taken for a match.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(IOSExternalConfigTest, ServesExactlyTheFourKeys)
{
    TempDir documents;
    IOSExternalConfig store(documents.path());
    for (const char* key : {"options_language", "options_notifications", "social_net_PushToken", "options_2816"})
        EXPECT_TRUE(store.hasKey(key)) << key;
    // The last name differs from a served key in case only, so matching is case-sensitive.
    for (const char* key : {"options_sound", "", "device_vendor_id", "OPTIONS_LANGUAGE"})
        EXPECT_FALSE(store.hasKey(key)) << key;

    EXPECT_EQ(store.getString("options_language"), "AUTO");
    EXPECT_EQ(store.getString("options_notifications"), "1");
    EXPECT_EQ(store.getString("social_net_PushToken"), "");
    EXPECT_EQ(store.getString("options_2816"), "0");
    EXPECT_TRUE(store.getBool("options_notifications"));
    EXPECT_FALSE(store.getBool("options_2816"));
    // An unknown key reads as false or as an empty string and raises no error.
    EXPECT_FALSE(store.getBool("never_set"));
    EXPECT_EQ(store.getString("never_set"), "");

    store.setBool("options_notifications", false);
    store.setBool("options_2816", true);
    EXPECT_EQ(store.getString("options_notifications"), "0");
    EXPECT_EQ(store.getString("options_2816"), "1");
    // Text other than "1" can be true as well, and it is kept as written, not turned into "1".
    store.setString("options_2816", "YES");
    EXPECT_TRUE(store.getBool("options_2816"));
    EXPECT_EQ(store.getString("options_2816"), "YES");
}

TEST(IOSExternalConfigTest, ChangeReachesTheFileAtOnceAndAnotherProcessReadsIt)
{
    TempDir documents;
    {
        IOSExternalConfig store(documents.path());
        store.setString("options_language", "EN");
        EXPECT_EQ(store.getString("options_language"), "EN");
        struct stat info;
        // The store is still alive here, so the file was written by setString and not by the
        // destructor.
        ASSERT_EQ(stat(documents.file("user_defaults.plist").c_str(), &info), 0);
        // The mask drops the file type and keeps the permission bits: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(languageInChild(documents.path(), "EN"), 0);
}

TEST(IOSExternalConfigTest, SettingsFileOfRandomBytesGivesTheDefaults)
{
    TempDir documents;
    std::string garbage;
    // A fixed seed gives the same bytes on each run. Unsigned arithmetic wraps by definition, and
    // the byte is taken from bit 16 upwards because the low bits of such a generator repeat
    // quickly.
    unsigned seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(seed >> 16);
    }
    documents.write("user_defaults.plist", garbage);
    // Keeps messages about the damaged file out of the test output; their text is not checked.
    StderrCapture log;
    IOSExternalConfig store(documents.path());
    log.finish();
    EXPECT_EQ(store.getString("options_language"), "AUTO");
    EXPECT_EQ(store.getString("options_notifications"), "1");
    // A failed load must leave the store writable, with the new value replacing the garbage on
    // disk.
    store.setString("social_net_PushToken", "00ff");
    store.synchronize();
    EXPECT_NE(TempDir::read(documents.file("user_defaults.plist")).find("<string>00ff</string>"), std::string::npos);
}
