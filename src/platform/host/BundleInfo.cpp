/*
 * Reads a property list into a dictionary of settings and answers lookups by plain or dotted key.
 * A file that cannot be read or parsed gives an empty bundle, so lookups then return their
 * fallbacks instead of failing. One shared main bundle sits behind a mutex; it is either installed
 * through setMain or loadMain, or read from the data root on first use.
 */
#include "platform/host/BundleInfo.h"

#include <mutex>

#include "core/PathUtils.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"
#include "platform/host/PlistDocument.h"
#include "utils/ofUtils.h"

namespace bundleinfo_detail {

std::mutex& mainMutex()
{
    static std::mutex mutex;
    return mutex;
}

// A local static is built on first use, so it is ready even for callers that run during static
// initialisation.
std::shared_ptr<const BundleInfo>& mainBundle()
{
    static std::shared_ptr<const BundleInfo> bundle;
    return bundle;
}

} // namespace bundleinfo_detail

BundleInfo::BundleInfo() : settings_(PlistValue::dictionary()) {}

BundleInfo BundleInfo::fromFile(const std::string& plistPath)
{
    std::string text;
    if (!HostFiles::readAll(plistPath, text))
        return BundleInfo();
    return fromText(text, plistPath);
}

BundleInfo BundleInfo::fromText(const std::string& text, const std::string& origin)
{
    BundleInfo bundle;
    PlistDocument document;
    if (document.parse(text, origin))
        bundle.settings_ = document.root();
    else
        HostLog::write("The bundle information %s is not a property list", origin.c_str());
    return bundle;
}

std::string BundleInfo::getString(const std::string& key) const
{
    const PlistValue* value = settings_.find(key);
    return value ? value->asText() : std::string();
}

const PlistValue* BundleInfo::getDotted(const std::string& key) const
{
    return findDotted(settings_, key);
}

std::string BundleInfo::mainDottedText(const std::string& key)
{
    // This local reference keeps the bundle alive while value points into it, even if setMain
    // swaps the main bundle meanwhile.
    std::shared_ptr<const BundleInfo> bundle = main();
    const PlistValue* value = bundle != nullptr ? bundle->getDotted(key) : nullptr;
    return value != nullptr ? value->asText() : std::string();
}

// Walks one dictionary level per dot. For "a.bc" the first pass finds the dot at 1 and looks up
// "a", then start becomes 2 and "bc" is looked up as the last part. A missing part, or a value
// that is not a dictionary before the last part, gives null.
const PlistValue* BundleInfo::findDotted(const PlistValue& dictionary, const std::string& key)
{
    if (key.empty())
        return nullptr;
    const PlistValue* value = &dictionary;
    size_t start = 0;
    while (true) {
        if (value->kind() != PlistValue::Kind::Dict)
            return nullptr;
        size_t dot = key.find('.', start);
        value = value->find(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (value == nullptr || dot == std::string::npos)
            return value;
        start = dot + 1;
    }
}

bool BundleInfo::getBool(const std::string& key, bool fallback) const
{
    const PlistValue* value = settings_.find(key);
    return value ? value->asBool() : fallback;
}

bool BundleInfo::has(const std::string& key) const
{
    return settings_.find(key) != nullptr;
}

std::shared_ptr<const BundleInfo> BundleInfo::main()
{
    std::lock_guard<std::mutex> lock(bundleinfo_detail::mainMutex());
    std::shared_ptr<const BundleInfo>& bundle = bundleinfo_detail::mainBundle();
    // Reading under the lock means that callers arriving together share one read. Installing null
    // through setMain makes the next call read the file again.
    if (!bundle)
        bundle = std::make_shared<const BundleInfo>(fromFile(joinPath(ofGetDataPathRoot(), "Info.plist")));
    return bundle;
}

void BundleInfo::setMain(std::shared_ptr<const BundleInfo> bundle)
{
    std::lock_guard<std::mutex> lock(bundleinfo_detail::mainMutex());
    bundleinfo_detail::mainBundle() = std::move(bundle);
}

bool BundleInfo::loadMain(const std::string& bundleFolder)
{
    std::string path = joinPath(bundleFolder, "Info.plist");
    // Tells only whether the file exists: one that fails to parse still returns true, with an
    // empty bundle installed.
    bool present = HostFiles::exists(path);
    setMain(std::make_shared<const BundleInfo>(fromFile(path)));
    return present;
}
