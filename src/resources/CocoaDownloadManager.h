#pragma once

#include "core/JMutex.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "resources/DownloadManager.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DownloadConnectionDelegate;
struct HttpTransferEvent;

// The download queue over the host's non-blocking connections. Downloads run
// one at a time, front of the queue first, only while the network counts as
// Wi-Fi. Received data is written to a temporary file under
// "download_manager_temp" in pieces of the chunk size, each piece flushed to
// disk before the queue file "download_manager_settings.xml" is rewritten, so
// the queue never claims bytes that are not on disk and an interrupted file
// continues with a ranged request, also after a restart.
//
// Connection and reachability events and the queue's progress run on the main
// thread; addDownload may also be called from another thread. The queue lock
// and the running lock are never held together, and neither while a delegate
// runs.
class CocoaDownloadManager : public DownloadManager {
public:
    enum State { kWaiting = 1, kRunning = 2, kFinished = 3, kFailed = 4 };

    // The largest size a download may have: its counts are 32-bit.
    static constexpr int64_t kMaxFileSize = 2147483647;

    struct DownloadItem {
        int state = kWaiting;
        std::vector<DownloadManagerDelegate*> delegates;  // not owned; no duplicates, no null
        std::string downloadUrlPath;   // the URL up to and including its last "/"
        std::string downloadFileName;  // the URL's file name without extension
        std::string downloadFileExt;   // the URL's extension, also the saved file's
        std::string savePathRelative;  // the save folder, up to and including its last "/"
        std::string saveFileName;      // the save name without extension
        int32_t bytesLoaded = 0;       // bytes in the temporary file
        int32_t bytesExpected = 0;     // the total from the last reply; 0 while unknown

        std::string downloadUrl() const;
        // Relative to the documents folder.
        std::string finalRelativePath() const;
        std::string tempRelativePath() const;
    };

    // The running part of a download.
    struct DownloadAux {
        DownloadItem* item = nullptr;
        uint64_t connection = 0;
        int file = -1;            // the temporary file, opened for appending
        std::string buffer;       // received bytes not yet written
        bool ranged = false;      // the request carried "Range"
        bool traced = false;      // the exchange is in the trace
    };

    CocoaDownloadManager();
    ~CocoaDownloadManager() override;

    static CocoaDownloadManager* instance();
    // Installs the manager; one installed earlier is deleted first.
    static void setInstance(CocoaDownloadManager* manager);

    void initialize(uint32_t chunkSize) override;
    void setChunkSize(uint32_t bytes) override;
    bool hasQueuedDownloads() override;
    void resume() override;
    bool addDownload(const std::string& url, const std::string& savePath, DownloadManagerDelegate* delegate) override;
    int addDelegate(const std::string& finalPath, DownloadManagerDelegate* delegate) override;

    // Main thread: starts the front download when it waits and the network
    // counts as Wi-Fi, after removing ended ones.
    void processQueue();

    // Connection events of the running download, by connection id (main thread).
    void connectionDidReceiveResponse(uint64_t connection, const HttpTransferEvent& reply);
    void connectionDidReceiveData(uint64_t connection, const std::string& data);
    void connectionDidFinishLoading(uint64_t connection);
    void connectionDidFailWithError(uint64_t connection, const std::string& error);

    // Builds a waiting record from a URL and a save path; false when the URL has
    // no extension of 1 to 10 letters and digits.
    static bool makeItem(const std::string& url, const std::string& savePath, DownloadItem& item);
    // Valid counts and names, and names that stay inside the documents folder.
    static bool isValidItem(const DownloadItem& item);
    // The total size a reply announces: the last "/" piece of "Content-Range"
    // when present, else of "Content-Length"; 0 when neither gives a number.
    static int64_t replyTotal(const std::string& contentRange, const std::string& contentLength);
    // The first byte of a "Content-Range" value ("bytes FIRST-LAST/TOTAL"), or -1.
    static int64_t rangeStart(const std::string& contentRange);

    // Host hook for tests: answer this many free bytes instead of asking the
    // file system; a negative value removes the override.
    static void overrideFreeSpace(int64_t bytes);

private:
    using ItemPtr = std::unique_ptr<DownloadItem>;
    using RunningPair = std::pair<std::unique_ptr<DownloadAux>, DownloadItem*>;

    bool enqueueLocked(ItemPtr& item);
    bool loadQueue();
    bool writeEmptyQueue();
    // Writes the queue as it is now. The text is taken under the queue lock
    // and written after it is released, one writer at a time; a writer never
    // puts an older queue over a newer one already written.
    void saveQueue();
    // The queue file's text and its revision, under the queue lock.
    std::string queueTextLocked(uint64_t& revision);
    void writeQueueText(const std::string& text, uint64_t revision);
    void clearAll();

    void startConnection(DownloadItem* item);
    DownloadAux* findRunning(uint64_t connection);
    void releaseRunning(DownloadItem* item);
    std::string commitBuffer(DownloadAux& aux);
    void traceExchange(DownloadAux& aux, int status);
    void restartDownload(DownloadItem* item);
    void dropDownload(DownloadItem* item);
    void failDownload(DownloadItem* item, const std::string& reason);
    void removeItem(DownloadItem* item);
    void removeEmptyTempFolders(const std::string& tempPath);
    bool moveToFinalPath(const DownloadItem& item);
    void setState(DownloadItem* item, int state);
    std::vector<DownloadManagerDelegate*> delegatesOf(DownloadItem* item);
    void postProcessQueue();

    std::unique_ptr<DownloadConnectionDelegate> connectionDelegate;
    JMutex queueLock;
    std::list<ItemPtr> queue;
    uint64_t queueRevision = 0; // under queueLock
    JMutex queueWriteLock;
    uint64_t writtenRevision = 0; // under queueWriteLock
    WriteRetry queueRetry{"DownloadManager"};
    JMutex runningLock;
    std::list<RunningPair> running;
    std::atomic<uint32_t> chunkSize{0x80000};
    // Posted work checks this before touching the manager.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The queue file's writes at frames, focus loss and quit, and after the
    // folder is made again.
    WriteRegistry::Registration writes;
};
