#pragma once

#include <cstdint>
#include <string>

class DownloadManagerDelegate;

// The persistent queue of background downloads into the documents folder.
class DownloadManager {
public:
    // Sets the chunk size, prepares the connection layer and loads the queue
    // file (an unreadable one is replaced by an empty queue). Starts nothing.
    virtual void initialize(uint32_t chunkSize) = 0;
    virtual ~DownloadManager() = default;
    virtual void setChunkSize(uint32_t bytes) = 0;
    virtual bool hasQueuedDownloads() = 0;
    // Continues the queue when it holds anything.
    virtual void resume() = 0;
    // Queues the URL (which must end in a file name with an extension) for the
    // save path below the documents folder; the saved file takes the URL's
    // extension. False for a refused or duplicate download.
    virtual bool addDownload(const std::string& url, const std::string& savePath,
                             DownloadManagerDelegate* delegate) = 0;
    // Attaches a delegate to the queued download with this final path and
    // returns its state; 0 when there is none.
    virtual int addDelegate(const std::string& finalPath, DownloadManagerDelegate* delegate) = 0;
};
