#pragma once

#include "core/IReload.h"
#include "core/JMutex.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class Device;
class ExternalConfig;

// The one key/value store of the process. A key's value comes from the
// platform settings store (for the keys it manages), else the user values
// (read from the bundle and user files, changed at run time and written back
// to the user file), else the defaults set in code, else the empty text.
//
// One lock guards the maps; every operation takes it at most once, so no
// thread ever takes it twice, and nothing is called while it is held: files
// are read and written, and the platform store is told, outside it. Values are
// never logged.
class Config : public IReload {
public:
    // Gives the full path of the user file; receives the Device.
    using UserFileProvider = std::function<std::string(Device* device)>;
    // Asks the server for fresh configuration; called by reload.
    using ReloadRequest = std::function<void()>;

    Config();
    ~Config() override;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    void setBundleFile(const std::string& path);
    void setUserFileProvider(UserFileProvider provider);
    void setReloadRequest(ReloadRequest request) { reloadRequest_ = std::move(request); }
    // Not owned; null means no platform store.
    void setExternalConfig(ExternalConfig* store);

    // Sets every default of the application (and the few user values that
    // start-up writes), reading the Device for the version, game type and id.
    void setDefaults();

    // Defaults: set at start-up before other threads use the store.
    void setDefaultString(const std::string& key, const std::string& value);
    void setDefaultUInt(const std::string& key, uint64_t value);
    void setDefaultBool(const std::string& key, bool value);
    void setDefaultPair(const std::string& key, int64_t first, int64_t second);

    std::string getString(const std::string& key) const;
    // False for the empty key.
    bool hasKey(const std::string& key) const;
    // The whole text as an unsigned decimal ("-1" wraps to the largest value); 0 otherwise.
    uint64_t getUInt(const std::string& key) const;
    // The whole text as a signed decimal; 0 otherwise.
    int64_t getInt(const std::string& key) const;
    // True when the text reads completely as an unsigned number other than 0.
    bool getBool(const std::string& key) const;
    // Two signed decimals at the start of the text; (0, 0) when fewer are found.
    std::pair<int64_t, int64_t> getPair(const std::string& key) const;
    // The plain text of a value stored as Base64 of AES-128-CBC ciphertext
    // (zero IV, zero-padded), deciphered with the SecretKey.
    std::string getEncryptedString(const std::string& key) const;

    // Appends the keys of the user values and defaults that contain `text` (or,
    // with `prefix`, start with it; every key for an empty text), each once, in
    // byte order. Keys only the platform store knows are not listed.
    void getKeys(std::vector<std::string>& list, const std::string& text, bool prefix) const;
    // Replaces `list` by the keys made of `prefix` and a whole unsigned number,
    // in number order.
    void getNumberedKeys(std::vector<std::string>& list, const std::string& prefix) const;

    // Stores a user value. Line breaks and other control bytes in the value
    // become blanks; an empty key, or one holding white space or a control
    // byte, is refused. Setting the value a key already has changes nothing.
    void setString(const std::string& key, const std::string& value);
    void setUInt(const std::string& key, uint64_t value);
    void setInt(const std::string& key, int64_t value);
    void setBool(const std::string& key, bool value);
    // Removes the user value, so that the default shows again.
    void erase(const std::string& key);

    // Reads the bundle file, then the user file into the user values (as
    // `parse` merges them). The
    // user file's backup "config_bk.txt" is read instead when the user file is
    // missing or empty, or when it does not read as the store writes it; such
    // a damaged file is kept aside as "config.txt.unreadable" (when the backup
    // is no better, the lines of the damaged file that read are taken).
    void load();
    // Writes every user value to the user file; false when nothing was written.
    // One writer at a time: a save never puts older values over newer ones.
    bool save();
    // Saves when a user value changed since the last save. After a failed
    // write the values wait in memory and the next attempt comes after a pause.
    void saveIfDirty();
    bool isDirty() const { return dirty_; }
    // Merges configuration text into the user values; with `lock` under the
    // lock. Lines holding a control byte are skipped, and so is a price or an
    // amount that does not follow the amount rule (ConfigAmounts), with one
    // log line: the value before it stays.
    void parse(const std::string& text, bool lock);
    // The text save writes: "key value\n" for every user value in key order.
    std::string serialize() const;
    // Drops the user values and loads the files again.
    void reload() override;

    // `load` holds back a user file of the old format (ServiceHooks::isOldConfig)
    // for the save converters instead of merging it.
    // A new store (owned by the caller) with the held old-format user file, or null.
    Config* takeHeldConfig();
    void clearHeldConfig();

    // True for keys whose values are credentials (tokens, secrets, verifiers,
    // cloud signatures, the pin code): never shown, mailed or archived.
    static bool isSecretKey(const std::string& key);

private:
    using Map = std::map<std::string, std::string>;

    std::string getStringUnlocked(const std::string& key) const;
    void getKeysUnlocked(std::vector<std::string>& list, const std::string& text, bool prefix) const;
    // With `refused`, a price or an amount that does not follow the amount
    // rule is not merged and its key is added there (for a line once the
    // lock is let go).
    void parseUnlocked(const std::string& text, std::vector<std::string>* refused);
    std::string serializeUnlocked() const;
    std::string userFilePath() const;
    // The user file's text as load takes it: the file, or its backup when the
    // file is missing, empty or damaged (`damaged` then).
    std::string readUserFile(Device& device, const std::string& path, bool& damaged);

    std::string bundleFile_;
    UserFileProvider userFileProvider_;
    ReloadRequest reloadRequest_;
    ExternalConfig* external_ = nullptr;
    std::atomic<bool> dirty_{false};
    Map defaults_;
    Map values_;
    mutable JMutex lock_;
    std::string heldText_;
    // Raised by every change of the user values, under lock_.
    uint64_t revision_ = 0;
    // One writer of the user file at a time (re-entrant: what a write reports
    // may save again); the revision on disk, under it.
    std::recursive_mutex writeLock_;
    uint64_t writtenRevision_ = 0;
    WriteRetry retry_{"Config"};
    // The store with a user file is in the write registry.
    WriteRegistry::Registration writes_;
};
