/*
 * Queues two downloads from a second thread and follows them to completion on the main one. The
 * additions only save their records; the transfers and delegate calls happen while the test pumps
 * the main thread, and the trace shows the order of the requests. The manager lives in an inner
 * block, so that it is destroyed before the trace is closed and the shared application and device
 * are cleared.
 */
#include "core/Trace.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/CocoaDownloadManager.h"
#include "support/HttpTestServer.h"
#include "support/MainThreadPump.h"

#include "DownloadTestHelpers.h"

#include <gtest/gtest.h>
#include <thread>

// A download queued from another thread (as the set-up thread does) is saved
// at once and started on the main thread, where its delegate is told.
TEST(DownloadManagerThreads, AdditionFromAnotherThreadRunsOnTheMainThread)
{
    HttpTestServer server;
    ASSERT_TRUE(server.running());
    TempDir docs;
    Application app;
    app.setDocumentsRoot(docs.path());
    Application::setInstance(&app);
    Device::setInstance(new ReachableTestDevice());
    HostReachability::Mode savedMode = HostReachability::mode();
    HostReachability::setMode(HostReachability::Mode::Wifi);
    ASSERT_TRUE(Trace::open(docs.file("trace.txt")));
    {
        CocoaDownloadManager manager;
        // With chunks of 65536 bytes the larger file needs five, the smaller one only part of one.
        manager.setChunkSize(64 * 1024);
        struct MainThreadDelegate : RecordingDownloadDelegate {
            // Once false it stays false, so a single call on a wrong thread is enough to fail the
            // test.
            bool allOnMain = true;
            void downloadFinished(const std::string& url, const std::string& path) override
            {
                allOnMain = allOnMain && MainThreadQueue::instance().isMainThread();
                RecordingDownloadDelegate::downloadFinished(url, path);
            }
        } delegate;
        // A plain bool is enough: the thread writes it, and join() orders that write before the
        // read.
        bool added = false;
        std::thread setup([&] {
            added = manager.addDownload(server.url("/bytes/300000.bin"), "files/a.bin", &delegate) &&
                    manager.addDownload(server.url("/bytes/1000.bin"), "files/b.bin", &delegate);
        });
        setup.join();
        ASSERT_TRUE(added);
        // The main thread has not been pumped yet, so both records must still be there, saved by
        // the additions themselves.
        EXPECT_EQ(QueueFile::read(docs.path()).entries.size(), 2u);
        ASSERT_TRUE(pumpMainThreadUntil([&] { return delegate.calls.size() == 2; }));
        EXPECT_TRUE(delegate.allOnMain);
        EXPECT_EQ(TempDir::read(docs.file("files/a.bin")), HttpTestServer::content(0, 300000));
        EXPECT_EQ(TempDir::read(docs.file("files/b.bin")), HttpTestServer::content(0, 1000));
        EXPECT_FALSE(manager.hasQueuedDownloads());
    }
    Trace::close();
    // One line for each request, in the order of the additions. The trace is read after it is
    // closed, so that it is complete.
    EXPECT_EQ(TempDir::read(docs.file("trace.txt")), "http GET " + server.url("/bytes/300000.bin") + " 200\n" +
                                                          "http GET " + server.url("/bytes/1000.bin") + " 200\n");
    // Leftover main-thread work runs while the device and application still exist.
    pumpMainThreadFor(std::chrono::milliseconds(5));
    HostReachability::setMode(savedMode);
    Device::setInstance(nullptr);
    Application::setInstance(nullptr);
}
