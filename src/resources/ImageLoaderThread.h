#pragma once

#include "platform/host/HostWindow.h"
#include "resources/ImageLoadRequest.h"
#include "threads/ofxThread.h"

#include <mutex>
#include <string>
#include <vector>

class ImageManager;

// The thread that loads queued pictures into the image cache ahead of use,
// newest request first, with its own GL context in the main context's share
// group so that the textures it makes draw on the main thread.
class ImageLoaderThread : public ofxThread {
public:
    // Starts at once. `context` (may be empty) is made current on the thread
    // while it runs; the manager destroys it after the thread has ended.
    ImageLoaderThread(ImageManager* manager, HostWindow::SharedContext context);
    ~ImageLoaderThread() override;
    ImageLoaderThread(const ImageLoaderThread&) = delete;
    ImageLoaderThread& operator=(const ImageLoaderThread&) = delete;

    void addRequest(const std::string& name, bool keepPixels, int level);
    // Stops the thread and waits until it has ended; the context is no longer
    // current anywhere afterwards.
    void stopAndJoin();

    // For tests: while held the thread serves no request.
    void setHeld(bool held);
    // For tests: the names still queued, oldest first.
    std::vector<std::string> getQueuedNames();

protected:
    void threadedFunction() override;

private:
    ImageManager* manager_;
    HostWindow::SharedContext context_;
    std::mutex requestMutex_;
    std::vector<ImageLoadRequest> requests_;
    bool held_ = false;
};
