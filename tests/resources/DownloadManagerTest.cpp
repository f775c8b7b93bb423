/*
 * Checks the bookkeeping of the download queue without a transfer: how records are built, which
 * are refused, how the queue file is read, replaced and written again, and how reply headers are
 * parsed. The fixture gives each test an empty documents folder and switches the network mode to
 * none, so added downloads stay waiting. Tests build the manager through make() once the folder
 * holds what they need, because the queue file is read on construction. They then compare what the
 * manager answers with what QueueFile finds on disk.
 */
#include "core/WriteRegistry.h"
#include "resources/CocoaDownloadManager.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"

#include "DownloadTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// A manager over a fresh documents folder, with the network switched off so
// that nothing starts unless a test says so.
class DownloadManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode is shared by the whole process, so it is put back for the tests that follow.
        savedMode = HostReachability::mode();
        HostReachability::setMode(HostReachability::Mode::None);
        app.setDocumentsRoot(docs.path());
        Application::setInstance(&app);
        Device::setInstance(new ReachableTestDevice());
    }
    void TearDown() override
    {
        // The manager goes first, while the application and device are still set; pumping then
        // lets work already posted to the main thread run before those two are cleared.
        manager.reset();
        pumpMainThreadFor(std::chrono::milliseconds(5));
        Device::setInstance(nullptr);
        Application::setInstance(nullptr);
        HostReachability::setMode(savedMode);
    }
    // The new manager is constructed before the old one is destroyed by the assignment. A test
    // that wants a second manager therefore resets the first one itself, so that two do not share
    // the queue file.
    CocoaDownloadManager& make()
    {
        manager = std::make_unique<CocoaDownloadManager>();
        return *manager;
    }

    TempDir docs;
    Application app;
    std::unique_ptr<CocoaDownloadManager> manager;
    HostReachability::Mode savedMode = HostReachability::Mode::Auto;
};

} // namespace

TEST_F(DownloadManagerTest, RecordsAreBuiltFromUrlAndSavePath)
{
    CocoaDownloadManager::DownloadItem item;
    // The URL supplies the final extension and the save path only the folder and name, so img.png
    // saved as banner.jpg ends up as banner.png. While loading, the same relative path is used
    // below the temporary folder, with its own extension.
    ASSERT_TRUE(CocoaDownloadManager::makeItem("http://h/a/img.png", "promo/banner.jpg", item));
    EXPECT_EQ(item.downloadUrlPath, "http://h/a/");
    EXPECT_EQ(item.downloadFileName, "img");
    EXPECT_EQ(item.downloadFileExt, "png");
    EXPECT_EQ(item.savePathRelative, "promo/");
    EXPECT_EQ(item.saveFileName, "banner");
    EXPECT_EQ(item.downloadUrl(), "http://h/a/img.png");
    EXPECT_EQ(item.finalRelativePath(), "promo/banner.png");
    EXPECT_EQ(item.tempRelativePath(), "download_manager_temp/promo/banner.dtemp");

    CocoaDownloadManager& queue = make();
    RecordingDownloadDelegate delegate;
    EXPECT_TRUE(queue.addDownload("http://h/a/img.png", "promo/banner.jpg", &delegate));
    // The same URL and save path a second time is a duplicate and is refused.
    EXPECT_FALSE(queue.addDownload("http://h/a/img.png", "promo/banner.jpg", &delegate));
    // The same URL under another name is a record of its own.
    EXPECT_TRUE(queue.addDownload("http://h/a/img.png", "promo/other", nullptr));
    // Delegates are attached by the full final path. The .jpg name that was asked for is not that
    // path, so the next call finds nothing and gives 0.
    EXPECT_EQ(queue.addDelegate(docs.file("promo/banner.png"), &delegate), CocoaDownloadManager::kWaiting);
    EXPECT_EQ(queue.addDelegate(docs.file("promo/banner.jpg"), &delegate), 0);

    // Queued and saved, though nothing starts without Wi-Fi.
    QueueFile saved = QueueFile::read(docs.path());
    ASSERT_TRUE(saved.valid);
    ASSERT_EQ(saved.entries.size(), 2u);
    EXPECT_EQ(saved.entries[0]["savePathRelative"], "promo/");
    EXPECT_EQ(saved.entries[0]["saveFileName"], "banner");
    EXPECT_EQ(saved.entries[0]["bytesLoaded"], "0");
    EXPECT_EQ(saved.entries[1]["saveFileName"], "other");
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(DownloadManagerTest, UnsafeOrMalformedDownloadsAreRefused)
{
    CocoaDownloadManager& queue = make();
    // The first five save paths leave the documents folder or lack a file name. The URLs after
    // them lack a usable extension: a query trails it, there is none, the only dot belongs to the
    // host, or it is too long.
    const std::pair<std::string, std::string> refused[] = {
        {"http://h/a/img.png", "../x.png"},
        {"http://h/a/img.png", "/etc/x.png"},
        {"http://h/a/img.png", "a/../../x.png"},
        {"http://h/a/img.png", ""},
        {"http://h/a/img.png", "dir/"},
        {"http://h/a/img.png?v=2", "x.png"},
        {"http://h/a/noext", "x.png"},
        {"http://example.com/file", "x.png"},
        {"http://h/a/img.averylongext", "x.png"},
    };
    for (const auto& [url, savePath] : refused)
        EXPECT_FALSE(queue.addDownload(url, savePath, nullptr)) << url << " " << savePath;
    EXPECT_FALSE(queue.hasQueuedDownloads());
    // Dots inside a name are not a step to the parent folder, and an extension may hold capitals
    // and digits.
    EXPECT_TRUE(queue.addDownload("http://h/a/img.PNG2", "..x/y..z.png", nullptr));
}

TEST_F(DownloadManagerTest, LoadingSkipsBadRecordsAndReplacesAnUnreadableFile)
{
    // One sound record, then one with 30 bytes loaded of 20, one without a save name, two whose
    // folder leads outside the documents folder, and a repeat of the first. A bad record must be
    // dropped without losing the good one.
    docs.write("download_manager_settings.xml",
               queueDocument(queueElement("http://h/", "good", "png", "", "good", 10, 20) +
                             queueElement("http://h/", "over", "png", "", "over", 30, 20) +
                             queueElement("http://h/", "noname", "png", "", "", 0, 0) +
                             queueElement("http://h/", "escape", "png", "../", "escape", 0, 0) +
                             queueElement("http://h/", "abs", "png", "/tmp/", "abs", 0, 0) +
                             queueElement("http://h/", "good", "png", "", "good", 0, 0)));
    CocoaDownloadManager& queue = make();
    EXPECT_EQ(queue.addDelegate(docs.file("good.png"), nullptr), CocoaDownloadManager::kWaiting);
    EXPECT_EQ(queue.addDelegate(docs.file("over.png"), nullptr), 0);
    EXPECT_EQ(queue.addDelegate(docs.file("noname.png"), nullptr), 0);
    EXPECT_EQ(queue.addDelegate(docs.file("escape.png"), nullptr), 0);
    // The manager is destroyed before the file is overwritten, so that it cannot interfere with
    // the text written next.
    manager.reset();

    // A document cut off in the middle, one with another root element, and an empty file.
    for (const std::string& text : {std::string("<DownloadQueue><QueueElement"), std::string("<Other/>"),
                                    std::string("")}) {
        docs.write("download_manager_settings.xml", text);
        // Construction alone has to replace the unreadable file by a valid, empty queue.
        make();
        EXPECT_FALSE(manager->hasQueuedDownloads());
        QueueFile replaced = QueueFile::read(docs.path());
        EXPECT_TRUE(replaced.valid) << text;
        EXPECT_TRUE(replaced.entries.empty());
        manager.reset();
    }
}

// The queue file that could not be written is written again by the walk of
// the write registry (after the pause at a frame, at once when the game ends
// or loses focus), not only at the queue's next change; after the documents
// folder was made again it is written whether it failed or not.
TEST_F(DownloadManagerTest, TheQueueFileIsWrittenAgainWithoutAChange)
{
    CocoaDownloadManager& queue = make();
    auto* device = static_cast<NullDevice*>(Device::instance());
    device->failWrites = true;
    // The addition succeeds although saving fails: the record is held in memory, and only the file
    // lags behind.
    ASSERT_TRUE(queue.addDownload("http://h/files/a.png", "files/a.png", nullptr));
    EXPECT_TRUE(QueueFile::read(docs.path()).entries.empty());
    device->failWrites = false;
    // With false the walk respects the pause after a failed write; with true it writes at once.
    WriteRegistry::writeUnsaved(false);
    EXPECT_TRUE(QueueFile::read(docs.path()).entries.empty()) << "the pause is not over";
    WriteRegistry::writeUnsaved(true);
    EXPECT_EQ(QueueFile::read(docs.path()).entries.size(), 1u);

    // The file is removed behind the manager's back. No write has failed, so the manager has no
    // reason to write and the file stays missing.
    ASSERT_EQ(::unlink(docs.file("download_manager_settings.xml").c_str()), 0);
    WriteRegistry::writeUnsaved(true);
    EXPECT_FALSE(QueueFile::read(docs.path()).valid) << "nothing failed, nothing written";
    // This marks the queue as unsaved, and the walk writes it even without being forced.
    WriteRegistry::folderRemade();
    WriteRegistry::writeUnsaved(false);
    EXPECT_EQ(QueueFile::read(docs.path()).entries.size(), 1u);
}

TEST_F(DownloadManagerTest, ReplyHeaderValuesAreParsedStrictly)
{
    // The first argument is the content range, the second the content length. For a partial reply
    // the length covers only the rest, 900 bytes from offset 100, so the total of 1000 is taken
    // from behind the slash.
    EXPECT_EQ(CocoaDownloadManager::replyTotal("bytes 100-999/1000", "900"), 1000);
    EXPECT_EQ(CocoaDownloadManager::replyTotal("", "1000"), 1000);
    EXPECT_EQ(CocoaDownloadManager::replyTotal("", ""), 0);
    // An unknown total gives 0; the length of 2 is not used in its place.
    EXPECT_EQ(CocoaDownloadManager::replyTotal("bytes 0-1/*", "2"), 0);
    // This is above the largest signed 32-bit value, 2147483647, so the total has to be kept in 64
    // bits.
    EXPECT_EQ(CocoaDownloadManager::replyTotal("", "3000000000"), 3000000000);
    // A number too large for 64 bits is held at the maximum and does not wrap round.
    EXPECT_EQ(CocoaDownloadManager::replyTotal("", "99999999999999999999999"), INT64_MAX);
    EXPECT_EQ(CocoaDownloadManager::rangeStart("bytes 100-999/1000"), 100);
    // -1 means no start was given, because 0 is itself a valid start.
    EXPECT_EQ(CocoaDownloadManager::rangeStart("bytes */1000"), -1);
    EXPECT_EQ(CocoaDownloadManager::rangeStart(""), -1);
}
