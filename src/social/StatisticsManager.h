#pragma once

#include "core/JMutex.h"
#include "core/JTime.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpEventListener.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ofxHttpResponse;

// The statistics sink. Every event (a "STAT_" name and an amount text) becomes
// one "stat" request form that waits in a first-in first-out queue of at most
// 100 forms. Forms go to the server one at a time, the next at least 0.3 s
// after a 200 answer and 15 s after any other answer or a failed connection;
// a form leaves the queue only with its 200.
//
// The queue lives in the documents file "statistics.xml", rewritten whole
// (atomically) by every change before the call that made it returns, so a
// kill loses nothing queued and re-sends at most the form answered in that
// instant. When the queue is full the oldest waiting form goes, never the one
// in flight.
//
// Events may be queued from any thread; update, the answers, resume and close
// run on the main thread.
class StatisticsManager : public ofxHttpEventListener {
public:
    static constexpr const char* kFileName = "statistics.xml";
    static constexpr size_t kMaxForms = 100;
    static constexpr double kPauseAfterSuccessMs = 300.0;
    static constexpr double kPauseAfterFailureMs = 15000.0;

    // Hands a signed copy of the form to the server; false when there is no
    // server to send to (the form then waits).
    using Sender = std::function<bool(const HttpForm& form)>;

    // Loads the queue from `filePath` (a documents path).
    StatisticsManager(std::string filePath, Sender sender);
    virtual ~StatisticsManager();
    StatisticsManager(const StatisticsManager&) = delete;
    StatisticsManager& operator=(const StatisticsManager&) = delete;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;
    virtual void start() {}
    // Once a frame: counts the pause down and sends the oldest form when
    // nothing is in flight and the pause is over; writes the file again when
    // its last write failed. Never waits for the lock.
    virtual void update(JTime frameTime);
    virtual void sendEvent(const std::string& name, const std::string& amount);
    // Completes the form (request text, method 1 when 0, this listener) and
    // queues it; the file holds it when this returns.
    virtual void sendEventForm(const std::string& name, const std::string& amount, HttpForm form);
    // Back from the background.
    virtual void resume();
    // Going to the background: queues "STAT_APPLICATION_CLOSE" with the goods.
    virtual void close();

    void load();
    // Writes the queue as it is now; a writer never puts an older queue over
    // a newer one already written.
    void save();
    const std::string& filePath() const { return filePath_; }

    // The request text of an event ("?cmd=stat&udid=...&event=NAME&amount=...").
    static std::string requestText(const std::string& name, const std::string& amount);
    // The queue file's text for these forms.
    static std::string fileText(const std::vector<HttpForm>& forms);

    // Readings for the program's dump and tests.
    std::vector<HttpForm> queuedForms() const;
    size_t queuedCount() const;
    bool isInFlight() const;
    bool isClosing() const;

private:
    void changed();
    // Writes the forms as the queue of this revision; without `wait`, nothing
    // when another writer is at work.
    void writeQueue(const std::vector<HttpForm>& forms, uint64_t revision, bool wait);

    std::string filePath_;
    Sender sender_;
    mutable JMutex lock_;
    std::deque<HttpForm> queue_;
    bool inFlight_ = false;
    int closing_ = 0;
    // Raised by every change of the queue, under lock_.
    uint64_t revision_ = 0;
    // Main thread only.
    JTime wait_;
    // Serialises file writes; the revision on disk, under it.
    JMutex writeLock_;
    uint64_t writtenRevision_ = 0;
    // A queue that could not be written is written again after a pause.
    WriteRetry retry_{"statistics"};
    // One log line per run when there is no server.
    bool noServerLogged_ = false;
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
