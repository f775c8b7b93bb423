#pragma once

#include <string>

// Told when a queued download is in place or has failed, on the main thread.
// Delegates are owned by their requesters.
class DownloadManagerDelegate {
public:
    virtual void downloadFinished(const std::string& url, const std::string& path) = 0;
    virtual void downloadFailed(const std::string& url, const std::string& error) = 0;

protected:
    ~DownloadManagerDelegate() = default;
};
