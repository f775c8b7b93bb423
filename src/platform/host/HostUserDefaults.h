#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "platform/host/HostLog.h"
#include "platform/host/PlistValue.h"

// The per-application user settings: a small XML property list
// "user_defaults.plist" in the documents folder, owner-only, written
// atomically. Values the user has not set read from a registration domain of
// defaults that is never written. A changed value is written at once; a write
// that failed is logged once (until a write works again) and tried again by
// `synchronize` and `saveIfUnsaved`. An unreadable or malformed file
// counts as empty (one platform-log line) and is replaced at the next write.
// Without a documents folder (an empty name) the values are kept in memory
// only: nothing is read or written (one platform-log line).
//
// One store exists per documents folder and process (`forFolder`); the device's
// identifiers and the platform settings share it. Every operation is safe from
// any thread.
class HostUserDefaults {
public:
    static const char* const kFileName;

    static std::shared_ptr<HostUserDefaults> forFolder(const std::string& documentsFolder);
    // The store of the settings file at `filePath` (the same one forFolder
    // gives for its folder).
    static std::shared_ptr<HostUserDefaults> forFile(const std::string& filePath);

    explicit HostUserDefaults(const std::string& filePath);
    HostUserDefaults(const HostUserDefaults&) = delete;
    HostUserDefaults& operator=(const HostUserDefaults&) = delete;

    const std::string& filePath() const { return path_; }

    // Values that read while nothing is stored under their key.
    void registerDefaults(const PlistDict& defaults);

    // The stored value, else the registered one; of kind None when neither exists.
    PlistValue value(const std::string& key) const;
    // True when a value is stored (registered defaults do not count).
    bool hasStoredValue(const std::string& key) const;

    // The stored text under the key; when none is stored, `make` gives one that
    // is stored (and written) before it is returned, unless it is empty. Atomic
    // for all callers.
    std::string textOrStore(const std::string& key, const std::function<std::string()>& make);

    // Stores a value and writes the file when it changed.
    void setValue(const std::string& key, const PlistValue& value);

    // Writes the file when a change has not reached it yet; true when nothing is pending afterwards.
    bool synchronize();
    // Writes the file again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);

private:
    // Writes the file now, changed or not.
    void rewrite();
    // Writes the stored values; false (with the reason) when that failed.
    bool writeLocked(std::string& error);
    // Logs the outcome of a write once the lock is released.
    void recordWrite(bool written, const std::string& error);

    mutable std::mutex mutex_;
    std::string path_;
    PlistValue stored_;
    PlistDict registered_;
    bool pending_ = false;
    WriteRetry retry_{"settings", HostLog::line};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
