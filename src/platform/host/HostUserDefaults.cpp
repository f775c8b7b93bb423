/*
 * Keeps key-value settings in memory and mirrors the stored ones to a property list file. Lookups
 * try the stored values first and then the registered defaults, which stay out of the file.
 * Changes are made and written under one mutex, with `pending_` marking what the file does not
 * hold yet; the outcome goes to the retry helper after the mutex is released. Callbacks in the
 * write registry reach the same write path for later retries and full rewrites.
 */
#include "platform/host/HostUserDefaults.h"

#include "core/PathUtils.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"
#include "platform/host/PlistDocument.h"

const char* const HostUserDefaults::kFileName = "user_defaults.plist";

std::shared_ptr<HostUserDefaults> HostUserDefaults::forFolder(const std::string& documentsFolder)
{
    // Without a folder the settings live in memory only (see the constructor).
    return forFile(documentsFolder.empty() ? std::string() : joinPath(documentsFolder, kFileName));
}

std::shared_ptr<HostUserDefaults> HostUserDefaults::forFile(const std::string& path)
{
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<HostUserDefaults>> registry;
    // Held while a store is built as well, so two threads asking for the same path cannot each
    // create one. The registry holds weak pointers: a store lives as long as its users, and a
    // later request reads the file anew.
    std::lock_guard<std::mutex> lock(registryMutex);
    std::shared_ptr<HostUserDefaults> store = registry[path].lock();
    if (!store) {
        store = std::make_shared<HostUserDefaults>(path);
        registry[path] = store;
    }
    return store;
}

HostUserDefaults::HostUserDefaults(const std::string& filePath) : path_(filePath), stored_(PlistValue::dictionary())
{
    if (path_.empty()) {
        HostLog::line("No documents folder: the settings are kept for this run only, nothing is written");
        return;
    }
    // Registered before the read, because a file that is absent or unreadable returns early below
    // and its store must still take part in later writes.
    writes_ = WriteRegistry::add("settings", {[this](bool ending) { saveIfUnsaved(ending); }, [this] { rewrite(); }});
    std::string text, error;
    const HostFiles::ReadResult read = HostFiles::read(path_, text, HostFiles::kReadLimit, &error);
    if (read != HostFiles::ReadResult::Read) {
        // One left as it is (or moved aside) was logged by the read.
        if (read != HostFiles::ReadResult::Unavailable && HostFiles::exists(path_))
            HostLog::write("Cannot read the settings file %s: %s", path_.c_str(), error.c_str());
        return;
    }
    PlistDocument document;
    if (document.parse(text, path_))
        stored_ = document.root();
    else
        HostLog::write("The settings file %s is not a property list; it counts as empty", path_.c_str());
}

void HostUserDefaults::registerDefaults(const PlistDict& defaults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, value] : defaults)
        registered_[key] = value;
}

PlistValue HostUserDefaults::value(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (const PlistValue* found = stored_.find(key))
        return *found;
    auto registered = registered_.find(key);
    return registered == registered_.end() ? PlistValue() : registered->second;
}

bool HostUserDefaults::hasStoredValue(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_.find(key) != nullptr;
}

std::string HostUserDefaults::textOrStore(const std::string& key, const std::function<std::string()>& make)
{
    std::string text;
    bool written = false;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stored value of another kind, or an empty string, counts as absent here and is
        // replaced by the new text.
        if (const PlistValue* found = stored_.find(key); found && found->kind() == PlistValue::Kind::String &&
                                                         !found->asText().empty())
            return found->asText();
        // `make` runs with the mutex held, so that concurrent callers get one and the same text.
        // It must not call back into this store, as the mutex is not recursive.
        text = make();
        if (text.empty())
            return text;
        stored_.set(key, PlistValue::string(text));
        pending_ = true;
        written = writeLocked(error);
    }
    recordWrite(written, error);
    return text;
}

void HostUserDefaults::setValue(const std::string& key, const PlistValue& value)
{
    bool written = false;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const PlistValue* old = stored_.find(key);
        // An equal value skips the write, even if an earlier one is still pending; that one is
        // left to `synchronize` and the retries.
        if (old && *old == value)
            return;
        // Setting a value of kind None removes the stored one, so the registered default shows
        // through again.
        if (value.isNone())
            stored_.erase(key);
        else
            stored_.set(key, value);
        pending_ = true;
        written = writeLocked(error);
    }
    recordWrite(written, error);
}

bool HostUserDefaults::synchronize()
{
    bool written = false;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing pending: the file holds every value.
        written = !pending_ || writeLocked(error);
    }
    recordWrite(written, error);
    return written;
}

void HostUserDefaults::saveIfUnsaved(bool ending)
{
    if (retry_.writeAgain(ending))
        synchronize();
}

void HostUserDefaults::rewrite()
{
    bool written = false;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Marked first, so that a failed rewrite stays pending and `synchronize` tries it again.
        pending_ = true;
        written = writeLocked(error);
    }
    recordWrite(written, error);
}

// The caller holds `mutex_`. On failure `pending_` is left set, which is what makes a later
// attempt write.
bool HostUserDefaults::writeLocked(std::string& error)
{
    // Counts as success, so `synchronize` returns true for a store without a file.
    if (path_.empty()) {
        pending_ = false; // kept in memory only
        return true;
    }
    PlistDocument document;
    document.root() = stored_;
    if (!HostFiles::writeAtomic(path_, document.toXml(), &error, 0600))
        return false;
    pending_ = false;
    return true;
}

void HostUserDefaults::recordWrite(bool written, const std::string& error)
{
    if (!path_.empty())
        retry_.record(path_, written, error);
}
