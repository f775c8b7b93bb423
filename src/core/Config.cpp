/*
 * Keeps the configuration in layers and moves the user values between memory and file. load()
 * merges the bundle text and then the user file into values_; setters change values_ and raise
 * dirty_, and save() writes them back as text. lock_ guards the maps together with revision_,
 * while writeLock_ orders the file writes, which run without lock_. The Unlocked methods expect
 * the caller to hold lock_ or to own a store that no other thread can see. A user file provider
 * must be set before load() or save() can do anything with files.
 */
#include "core/Config.h"

#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/ConfigText.h"
#include "core/Device.h"
#include "core/ExternalConfig.h"
#include "core/FileNames.h"
#include "core/JMutexLock.h"
#include "core/SecretKey.h"
#include "core/ServiceHooks.h"
#include "core/StringUtils.h"
#include "core/Aes.h"
#include "core/Base64.h"
#include "utils/ofUtils.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// White space of the C locale: space, \t, \n, \v, \f, \r.
bool configIsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// In the file a line is split at its first white space: the key "a b" with the value "1" would
// come back as the key "a" with the value "b 1".
bool configKeyRefused(const std::string& key)
{
    return key.empty() || std::find_if(key.begin(), key.end(), [](char c) {
                              return configIsSpace(c) || ConfigText::isControl(c);
                          }) != key.end();
}

// The folder part of a path, with its trailing "/", or "" when it has none.
std::string configFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

Config::Config() = default;

Config::~Config()
{
    // The registered callbacks capture this store, so the registration goes before any other
    // member.
    writes_.reset();
}

void Config::setBundleFile(const std::string& path)
{
    bundleFile_ = path;
}

void Config::setUserFileProvider(UserFileProvider provider)
{
    // A later provider replaces this one but keeps the existing registration, whose callbacks
    // reach the new path through save(). The first callback saves when retry_ agrees; the second
    // saves without asking.
    userFileProvider_ = std::move(provider);
    // Only the store with a user file writes one (not the stores load makes).
    if (!writes_.active())
        writes_ = WriteRegistry::add("configuration", {[this](bool ending) {
                                                           if (retry_.writeAgain(ending))
                                                               save();
                                                       },
                                                       [this] { save(); }});
}

void Config::setExternalConfig(ExternalConfig* store)
{
    external_ = store;
}

void Config::setDefaultString(const std::string& key, const std::string& value)
{
    // Defaults are not part of the saved text, so neither revision_ nor dirty_ changes.
    defaults_[key] = value;
}

void Config::setDefaultUInt(const std::string& key, uint64_t value)
{
    setDefaultString(key, std::to_string(value));
}

void Config::setDefaultBool(const std::string& key, bool value)
{
    setDefaultString(key, value ? "1" : "0");
}

void Config::setDefaultPair(const std::string& key, int64_t first, int64_t second)
{
    // Two decimals with a blank between them, such as "3 5", the form getPair reads.
    setDefaultString(key, std::to_string(first) + " " + std::to_string(second));
}

std::string Config::getStringUnlocked(const std::string& key) const
{
    if (external_ != nullptr && external_->hasKey(key))
        return external_->getString(key);
    // The lookup goes by presence, not content: a user value that is empty still hides the
    // default.
    auto user = values_.find(key);
    if (user != values_.end())
        return user->second;
    auto fallback = defaults_.find(key);
    if (fallback != defaults_.end())
        return fallback->second;
    return std::string();
}

std::string Config::getString(const std::string& key) const
{
    JMutexLock guard(lock_);
    return getStringUnlocked(key);
}

bool Config::hasKey(const std::string& key) const
{
    if (key.empty())
        return false;
    if (external_ != nullptr && external_->hasKey(key))
        return true;
    JMutexLock guard(lock_);
    // A default alone makes a key present.
    return values_.count(key) > 0 || defaults_.count(key) > 0;
}

uint64_t Config::getUInt(const std::string& key) const
{
    bool ok = false;
    uint64_t value = parseULong(getString(key), ok);
    // A text that is not a number gives 0, just like a stored 0; hasKey tells a missing key from
    // either.
    return ok ? value : 0;
}

int64_t Config::getInt(const std::string& key) const
{
    bool ok = false;
    int64_t value = parseLong(getString(key), ok);
    return ok ? value : 0;
}

bool Config::getBool(const std::string& key) const
{
    bool ok = false;
    bool value = parseBool(getString(key), ok);
    return ok && value;
}

std::pair<int64_t, int64_t> Config::getPair(const std::string& key) const
{
    bool ok = false;
    std::pair<long, long> pair = parseLongPair(getString(key), ok);
    if (!ok)
        return {0, 0};
    return {pair.first, pair.second};
}

std::string Config::getEncryptedString(const std::string& key) const
{
    std::string text = getString(key);
    if (text.empty())
        return std::string();
    // floor(3L/4) + 1 zeroed bytes: the deciphered text always ends in a zero byte.
    size_t capacity = base64DecodedCapacity(text.size());
    // A text of 24 characters gives 18 + 1 = 19 bytes. Deciphering below covers the first 18 and
    // leaves the last one as the terminator.
    std::vector<unsigned char> buffer(capacity, 0);
    base64Decode(text, buffer.data(), capacity);

    std::string secret = SecretKey::value();
    AesContext context;
    aesSetDecryptKey(context, reinterpret_cast<const unsigned char*>(secret.data()), 128);
    // The key copy is wiped as soon as the context is set up. OPENSSL_cleanse is used because a
    // plain memset on memory that is not read again may be optimized away.
    OPENSSL_cleanse(secret.data(), secret.size());
    const unsigned char iv[16] = {};
    aesCbcDecrypt(context, buffer.data(), buffer.data(), capacity - 1, iv);

    // Reading the buffer as a C string stops at the first zero byte, which drops the zero padding
    // and relies on the terminator kept above.
    std::string plain(reinterpret_cast<const char*>(buffer.data()));
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return plain;
}

void Config::getKeysUnlocked(std::vector<std::string>& list, const std::string& text, bool prefix) const
{
    // The set merges a key found in both maps into one entry and sorts the result.
    std::set<std::string> taken;
    auto consider = [&](const Map& map) {
        for (const auto& entry : map) {
            const std::string& key = entry.first;
            if (text.empty() || (prefix ? key.compare(0, text.size(), text) == 0 : key.find(text) != std::string::npos))
                taken.insert(key);
        }
    };
    consider(values_);
    consider(defaults_);
    list.insert(list.end(), taken.begin(), taken.end());
}

void Config::getKeys(std::vector<std::string>& list, const std::string& text, bool prefix) const
{
    JMutexLock guard(lock_);
    getKeysUnlocked(list, text, prefix);
}

void Config::getNumberedKeys(std::vector<std::string>& list, const std::string& prefix) const
{
    std::vector<std::string> keys;
    {
        // The lock covers just the copying of the keys; parsing and sorting work on the copy.
        JMutexLock guard(lock_);
        getKeysUnlocked(keys, prefix, true);
    }
    // Stable by number; equal numbers keep their byte order.
    std::multimap<unsigned long, std::string> numbered;
    // With the prefix "item_", byte order would put "item_10" before "item_2"; sorting by number
    // puts 2 first. A multimap is needed because "item_01" and "item_1" are both number 1 and both
    // must stay.
    for (const std::string& key : keys) {
        bool ok = false;
        unsigned long number = parseULong(key.substr(prefix.size()), ok); // an empty rest reads as 0
        if (ok)
            numbered.emplace(number, key);
    }
    list.clear();
    for (const auto& entry : numbered)
        list.push_back(entry.second);
}

void Config::setString(const std::string& key, const std::string& value)
{
    if (configKeyRefused(key)) {
        // The file format cannot hold such a key; it would not read back.
        ofLog(OF_LOG_WARNING, "Config: refused a key that is empty or holds white space or a control byte");
        return;
    }
    // A key the platform store manages goes there as given. The user values, revision_ and dirty_
    // stay untouched, so the change causes no write of the user file.
    if (external_ != nullptr && external_->hasKey(key)) {
        external_->setString(key, value);
        return;
    }
    // A line break would end the line in the file and inject further keys;
    // no other control byte goes into the file either.
    std::string clean = value;
    // Bytes are replaced one for one, so the length stays the same: "a", line feed, "b" becomes "a
    // b".
    for (char& c : clean) {
        if (ConfigText::isControl(c))
            c = ' ';
    }
    // Compares with the value in effect, default included: setting a key to its default when it
    // has no user value stores nothing. getString takes lock_ itself, so this must stay outside
    // the block below.
    if (getString(key) == clean)
        return;
    {
        JMutexLock guard(lock_);
        values_[key] = clean;
        // Raised in the same locked block as the change, so that save() copies a text and a
        // revision that belong together.
        ++revision_;
    }
    // Raised after the change. If it came first, a save running in between could clear the flag
    // and write the old values, and the new one would wait for some later change.
    dirty_ = true;
}

void Config::setUInt(const std::string& key, uint64_t value)
{
    setString(key, std::to_string(value));
}

void Config::setInt(const std::string& key, int64_t value)
{
    setString(key, std::to_string(value));
}

void Config::setBool(const std::string& key, bool value)
{
    setString(key, value ? "1" : "0");
}

void Config::erase(const std::string& key)
{
    if (getString(key).empty())
        return;
    {
        JMutexLock guard(lock_);
        values_.erase(key);
        ++revision_;
    }
    dirty_ = true;
}

std::string Config::userFilePath() const
{
    // An empty path means no user file; load() and save() both test for it.
    return userFileProvider_ ? userFileProvider_(Device::instance()) : std::string();
}

std::string Config::readUserFile(Device& device, const std::string& path, bool& damaged)
{
    damaged = false;
    std::string text;
    device.readFile(path, text);
    const std::string folder = configFolderOf(path);
    // The backup and the damage check apply to the standard file name alone; a file of another
    // name is returned as read.
    if (path.substr(folder.size()) != kConfigFileName)
        return text;
    const std::string backupPath = folder + kConfigBackupFileName;
    // `damaged` stays false here, so a missing or empty file does not by itself make load() raise
    // dirty_.
    if (text.empty()) {
        if (device.readFile(backupPath, text) && !text.empty())
            ofLog(OF_LOG_WARNING, "Config: %s is missing or empty; read its backup %s", path.c_str(),
                  backupPath.c_str());
        return text;
    }
    if (ConfigText::readsCleanly(text))
        return text;
    // A damaged file (overwritten, cut short, holding control bytes) is kept
    // for inspection, and the backup, when it reads cleanly, stands in for it.
    damaged = true;
    // The copy is made now because load() marks a damaged file for rewriting, and the next save
    // replaces its content.
    const std::string aside = device.keepUnreadableCopy(path, text);
    const std::string kept = !aside.empty() ? "kept as " + aside : "could not keep a copy of it";
    std::string backup;
    if (device.readFile(backupPath, backup) && !backup.empty() && ConfigText::readsCleanly(backup)) {
        ofLog(OF_LOG_ERROR, "Config: %s does not read cleanly; %s; read its backup %s", path.c_str(), kept.c_str(),
              backupPath.c_str());
        return backup;
    }
    ofLog(OF_LOG_ERROR, "Config: %s does not read cleanly; %s; no clean backup, read the lines that read",
          path.c_str(), kept.c_str());
    return ConfigText::withoutCutLine(text);
}

void Config::load()
{
    if (!userFileProvider_) {
        ofLog(OF_LOG_WARNING, "Config: load before a user file is known; nothing read");
        return;
    }
    // The files are read before the lock is taken: the device may report.
    Device* device = Device::instance();
    std::string path = userFilePath();
    std::string bundleText;
    if (device != nullptr && !bundleFile_.empty())
        device->readResource(bundleFile_, bundleText);
    std::string text;
    bool damaged = false;
    if (device != nullptr && !path.empty())
        text = readUserFile(*device, path, damaged);
    // An old-format user file is held back for the save converters.
    Config parsed;
    // A throwaway store lets the hooks inspect the user file's values before any of them reach
    // this one. It needs no lock, being local, and passes null so that the amount rule neither
    // drops nor reports anything in this trial.
    parsed.parseUnlocked(text, nullptr);
    const ServiceHooks* hooks = ServiceHooks::instance();
    // Without hooks no file counts as old, and the text is merged as usual.
    const bool old = hooks != nullptr && hooks->isOldConfig(&parsed);
    std::vector<std::string> refusedInBundle;
    std::vector<std::string> refusedInUser;
    {
        JMutexLock guard(lock_);
        // The bundle goes first so that the user file wins: "lives 3" in the bundle and "lives 5"
        // in the user file give 5. A refused user value leaves the bundle's value in place.
        // Nothing is cleared here, so keys found in neither text keep their values.
        parseUnlocked(bundleText, &refusedInBundle);
        if (old)
            heldText_ = text;
        else
            parseUnlocked(text, &refusedInUser);
    }
    // Logged after lock_ is released, as nothing should be called while it is held.
    for (const std::vector<std::string>* refused : {&refusedInBundle, &refusedInUser})
        for (const std::string& key : *refused)
            ConfigAmounts::logRefusal(key);
    // A damaged user file, or one holding a value that was refused, is
    // replaced by the next save.
    dirty_ = damaged || !refusedInUser.empty();
    // Told last, when the merged values can already be read.
    if (external_ != nullptr)
        external_->onLoaded();
}

std::string Config::serializeUnlocked() const
{
    std::string text;
    // The map iterates in key order, so equal values give an equal text. One line per entry holds
    // because setString refuses keys with white space and blanks out line breaks in values.
    for (const auto& entry : values_) {
        text += entry.first;
        text += ' ';
        text += entry.second;
        text += '\n';
    }
    return text;
}

std::string Config::serialize() const
{
    JMutexLock guard(lock_);
    return serializeUnlocked();
}

bool Config::save()
{
    if (!userFileProvider_) {
        ofLog(OF_LOG_WARNING, "Config: save before a user file is known; nothing written");
        return false;
    }
    Device* device = Device::instance();
    std::string path = userFilePath();
    bool written = false;
    if (device != nullptr && !path.empty()) {
        std::string text;
        uint64_t revision = 0;
        {
            // The text and its revision are copied under one lock, so the number describes exactly
            // this text even if a setter runs during the write.
            JMutexLock guard(lock_);
            text = serializeUnlocked();
            revision = revision_;
        }
        // The write runs outside the lock: the device reports what went wrong
        // as statistics events, whose listeners read values.
        std::lock_guard<std::recursive_mutex> writing(writeLock_);
        // Suppose one thread copies revision 7, and another copies revision 8 and gets to write
        // first. The first thread then finds 7 < 8 and leaves the file alone. An equal revision is
        // written again.
        if (revision < writtenRevision_) {
            written = true; // newer values are on disk already
        } else {
            written = device->writeFile(path, text);
            // Moves on success alone, so a failed write never makes a later attempt look outdated.
            if (written)
                writtenRevision_ = revision;
            // Both outcomes are recorded, since saveIfDirty asks retry_ whether the next attempt
            // is due.
            retry_.record(path, written);
        }
    }
    // The platform store is synchronized even when the user file was not written.
    if (external_ != nullptr)
        external_->synchronize();
    return written;
}

void Config::saveIfDirty()
{
    // The pause is tested before the flag is cleared, so a change made during the pause stays
    // marked. Clearing by exchange lets one of two concurrent callers do the save.
    if (!dirty_.load() || !retry_.due())
        return;
    // Clear first: a change made while the file is written raises the flag
    // again and is saved by the next call. A write that failed is tried again
    // after the pause.
    if (dirty_.exchange(false) && !save() && userFileProvider_ && Device::instance() != nullptr)
        dirty_.store(true);
}

// Merges line by line; for a key that occurs twice the later accepted line wins. A null `refused`
// turns the amount rule off, which the old-format text relies on.
void Config::parseUnlocked(const std::string& text, std::vector<std::string>* refused)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line feed.
        if (end == std::string::npos)
            end = text.size();
        std::string line;
        line.reserve(end - start);
        for (size_t i = start; i < end; ++i) {
            // Carriage returns are dropped before the control byte check, so files with CRLF line
            // ends still read.
            if (text[i] != '\r')
                line += text[i];
        }
        start = end + 1;
        if (!ConfigText::isFreeOfControls(line, false))
            continue; // garbage, not a pair the store could have written
        line = trimString(line);
        // The key ends at the first white space and the rest is the value, with its inner blanks
        // kept: "name  Big  Farm" gives the key "name" and the value "Big  Farm".
        size_t gap = 0;
        while (gap < line.size() && !configIsSpace(line[gap]))
            ++gap;
        if (line.empty() || gap == line.size())
            continue; // a key alone, or nothing
        std::string key = line.substr(0, gap);
        std::string value = trimString(line.substr(gap));
        if (refused != nullptr && !ConfigAmounts::follows(key, value)) {
            refused->push_back(std::move(key)); // the value before it stays
            continue;
        }
        values_[std::move(key)] = std::move(value);
    }
    // One step for the whole text, even if no value changed; the number just has to grow whenever
    // the values may differ.
    ++revision_;
}

void Config::parse(const std::string& text, bool lock)
{
    std::vector<std::string> refused;
    // Without the lock, the caller must make sure that no other thread uses the store meanwhile.
    if (lock) {
        JMutexLock guard(lock_);
        parseUnlocked(text, &refused);
    } else {
        parseUnlocked(text, &refused);
    }
    for (const std::string& key : refused)
        ConfigAmounts::logRefusal(key);
}

void Config::reload()
{
    {
        // load() merges, so without clearing first, keys that are gone from the files would
        // survive. The block ends before load() because load() takes lock_ itself.
        JMutexLock guard(lock_);
        values_.clear();
        ++revision_;
    }
    load();
    // The request goes out after the files are read, so it runs with their values in place.
    if (reloadRequest_)
        reloadRequest_();
}

Config* Config::takeHeldConfig()
{
    std::string text;
    {
        JMutexLock guard(lock_);
        // The text is copied, not moved out: until clearHeldConfig is called, another call returns
        // another new store, and the caller has to delete each one.
        text = heldText_;
    }
    if (text.empty())
        return nullptr;
    // The old format's text as it is, for the converters to read.
    auto* held = new Config;
    {
        // The new store is not shared yet; the lock keeps to the rule of the Unlocked methods.
        JMutexLock guard(held->lock_);
        held->parseUnlocked(text, nullptr);
    }
    return held;
}

void Config::clearHeldConfig()
{
    JMutexLock guard(lock_);
    // From here on takeHeldConfig returns null, until a load() holds back another file.
    heldText_.clear();
}

bool Config::isSecretKey(const std::string& key)
{
    // The 21 is the length of "social_net_cloud_sas_"; the two must change together. The other
    // patterns match anywhere in the key and respect case.
    return key == "options_pin_code" || key.find("Token") != std::string::npos || key.find("Secret") != std::string::npos
           || key.find("Verifier") != std::string::npos || key.compare(0, 21, "social_net_cloud_sas_") == 0;
}
