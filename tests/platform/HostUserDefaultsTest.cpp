/*
 * Checks the settings store: registered defaults lie beneath stored values, and stored values go
 * to a plist file that a second store can open. Most tests write through one store and read
 * through another on the same path, which shows what really reached the disk. Failed writes leave
 * the values in memory as unsaved, to be written by a later save.
 */
#include "platform/host/HostUserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

#include "platform/StderrCapture.h"
#include "platform/host/HostFiles.h"
#include "support/TempDir.h"

namespace {

// One default of each shape the tests need: a text, an empty text, and a boolean of each value.
PlistDict fourDefaults()
{
    return {{"options_language", PlistValue::string("AUTO")},
            {"options_notifications", PlistValue::boolean(true)},
            {"social_net_PushToken", PlistValue::string("")},
            {"options_2816", PlistValue::boolean(false)}};
}

} // namespace

TEST(HostUserDefaultsTest, RegisteredDefaultsReadUntilAValueIsStored)
{
    TempDir dir;
    HostUserDefaults store(dir.file("user_defaults.plist"));
    store.registerDefaults(fourDefaults());
    EXPECT_EQ(store.value("options_language").asText(), "AUTO");
    // A boolean read as text comes out as "1" when true.
    EXPECT_EQ(store.value("options_notifications").asText(), "1");
    EXPECT_TRUE(store.value("other").isNone());
    // Registered defaults answer value() but do not count as stored, so the two questions can
    // differ for the same key.
    EXPECT_FALSE(store.hasStoredValue("options_language"));
    EXPECT_FALSE(HostFiles::exists(store.filePath())); // defaults are never written

    store.setValue("options_language", PlistValue::string("EN"));
    EXPECT_EQ(store.value("options_language").asText(), "EN");
    EXPECT_TRUE(store.hasStoredValue("options_language"));

    struct stat info;
    ASSERT_EQ(stat(store.filePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A fresh store on the same file finds the stored language but not the notifications default,
    // since registration belongs to the object and is not saved.
    HostUserDefaults reopened(dir.file("user_defaults.plist"));
    EXPECT_EQ(reopened.value("options_language").asText(), "EN");
    EXPECT_TRUE(reopened.value("options_notifications").isNone()); // not registered here
}

TEST(HostUserDefaultsTest, OneStorePerFolder)
{
    TempDir one, two;
    auto a = HostUserDefaults::forFolder(one.path());
    // A trailing slash names the same folder, so the same store object must come back and not a
    // second one writing the same file.
    auto b = HostUserDefaults::forFolder(one.path() + "/");
    auto c = HostUserDefaults::forFolder(two.path());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->filePath(), one.path() + "/user_defaults.plist");
}

// Without a documents folder the settings are kept for the run: nothing is
// written beside the process (one log line says so).
TEST(HostUserDefaultsTest, WithoutAFolderNothingIsWritten)
{
    StderrCapture capture;
    auto store = HostUserDefaults::forFolder("");
    store->setValue("options_language", PlistValue::string("EN"));
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(store->value("options_language").asText(), "EN");
    // The bare file name is relative, so this looks in the working directory, where a store
    // without a folder might have written.
    EXPECT_FALSE(HostFiles::exists(HostUserDefaults::kFileName));
    EXPECT_EQ(capture.finish(), "No documents folder: the settings are kept for this run only, nothing is written\n");
}

TEST(HostUserDefaultsTest, MalformedFileCountsAsEmptyAndIsReplaced)
{
    TempDir dir;
    std::string garbage;
    // Fixed garbage, the same on each run: 0, then 7919 % 256 = 239, and so on. As 7919 is odd,
    // the first 256 bytes take every value once, zero included.
    for (int i = 0; i < 300; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    std::string path = dir.write("user_defaults.plist", garbage);

    StderrCapture capture;
    // The file is read in the constructor, so the capture has to surround it to catch the one
    // complaint.
    HostUserDefaults store(path);
    std::string log = capture.finish();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    store.registerDefaults(fourDefaults());
    EXPECT_EQ(store.value("options_language").asText(), "AUTO");

    store.setValue("options_2816", PlistValue::boolean(true));
    // Reopening shows that the garbage gave way to a file that can be read.
    HostUserDefaults reopened(path);
    EXPECT_TRUE(reopened.value("options_2816").asBool());
}

TEST(HostUserDefaultsTest, FailedWriteStaysPendingUntilSynchronized)
{
    TempDir dir;
    std::string path = dir.file("user_defaults.plist");
    HostUserDefaults store(path);
    HostFiles::failWritesTo(path);
    StderrCapture log;
    store.setValue("options_language", PlistValue::string("ru"));
    store.setValue("social_net_PushToken", PlistValue::string("abc123"));
    // False means that values are still waiting to be written; they can be read from memory all
    // the same.
    EXPECT_FALSE(store.synchronize());
    store.saveIfUnsaved(true);
    EXPECT_EQ(store.value("social_net_PushToken").asText(), "abc123");
    // A failed write leaves no file behind, not even a partial one.
    EXPECT_FALSE(HostFiles::exists(path));

    // The folder can be written again: the values held in memory are written
    // without another change. One log line each way, however many writes failed.
    HostFiles::clearFailingWrites();
    store.saveIfUnsaved(true);
    EXPECT_EQ(HostUserDefaults(path).value("social_net_PushToken").asText(), "abc123");
    EXPECT_EQ(HostUserDefaults(path).value("options_language").asText(), "ru");
    const std::string text = log.finish();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find(path + " could not be written"), std::string::npos) << text;
    // With nothing left to write, synchronizing succeeds.
    EXPECT_TRUE(store.synchronize());

    // Setting the same value again writes nothing.
    HostFiles::failWritesTo(path);
    store.setValue("social_net_PushToken", PlistValue::string("abc123"));
    EXPECT_TRUE(store.synchronize());
    HostFiles::clearFailingWrites();
}
