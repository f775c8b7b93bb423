#pragma once

#include <memory>
#include <string>

#include "platform/host/PlistValue.h"

// The bundle's information dictionary: "Info.plist" at the bundle root, read
// once. A missing or malformed file gives empty settings.
class BundleInfo {
public:
    BundleInfo();

    // Reads the property list at the path.
    static BundleInfo fromFile(const std::string& plistPath);
    // Reads property-list text; `origin` names it in the log line of a malformed text.
    static BundleInfo fromText(const std::string& text, const std::string& origin = "Info.plist");

    // The setting as text ("" when absent; flags read "1"/"0", integers in decimal).
    std::string getString(const std::string& key) const;
    // The setting as a flag; `fallback` when absent.
    bool getBool(const std::string& key, bool fallback) const;
    bool has(const std::string& key) const;
    // The value at a dotted key ("A.B.C": the entry C of the dictionary B of
    // the dictionary A); null for an empty key, a missing part or a value
    // before the last part that is not a dictionary.
    const PlistValue* getDotted(const std::string& key) const;
    // The dotted value as text ("" when absent) in the running program's bundle.
    static std::string mainDottedText(const std::string& key);
    // The same lookup starting from any dictionary.
    static const PlistValue* findDotted(const PlistValue& dictionary, const std::string& key);
    const PlistValue& settings() const { return settings_; }

    // The bundle of the running program: read from "Info.plist" under the data
    // root on first use unless one was installed before.
    static std::shared_ptr<const BundleInfo> main();
    static void setMain(std::shared_ptr<const BundleInfo> bundle);
    // Reads "Info.plist" of the folder and installs it; false when the file is missing.
    static bool loadMain(const std::string& bundleFolder);

private:
    PlistValue settings_;
};
