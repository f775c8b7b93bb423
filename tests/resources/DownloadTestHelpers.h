/*
 * Gives download tests both ends of the queue file and an ear for results. queueElement writes one
 * record, queueDocument wraps the joined records in the root, and QueueFile::read turns the file
 * in a documents folder back into maps, so a test can compare values without caring about
 * attribute order. RecordingDownloadDelegate keeps successes and failures in one list, which
 * preserves the order between them.
 */
#pragma once

#include "application/Application.h"
#include "core/XmlUtils.h"
#include "platform/host/HostReachability.h"
#include "resources/DownloadManagerDelegate.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

// A device of tests whose Wi-Fi answer is the host's reachability.
class ReachableTestDevice : public NullDevice {
public:
    bool isReachableViaWiFi() override { return HostReachability::isReachableViaWiFi(); }
};

// Keeps what a download delegate is told.
class RecordingDownloadDelegate : public DownloadManagerDelegate {
public:
    struct Call {
        bool finished = false;
        std::string url;
        std::string text;  // the path, or the error text
    };
    void downloadFinished(const std::string& url, const std::string& path) override
    {
        calls.push_back({true, url, path});
    }
    void downloadFailed(const std::string& url, const std::string& error) override
    {
        calls.push_back({false, url, error});
    }
    std::vector<Call> calls;
};

// The records of a queue file, as attribute maps; `valid` is false when the
// file has no "DownloadQueue" root.
struct QueueFile {
    bool valid = false;
    std::vector<std::map<std::string, std::string>> entries;

    // Takes the documents folder and adds the file name itself. The parse result is not looked at:
    // text that yields no root, or another root, comes back with `valid` false and no entries.
    static QueueFile read(const std::string& documents)
    {
        QueueFile queue;
        TiXmlDocument document;
        xmlParseDocument(document, TempDir::read(documents + "/download_manager_settings.xml"));
        const TiXmlElement* root = document.RootElement();
        if (!root || root->ValueStr() != "DownloadQueue")
            return queue;
        queue.valid = true;
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            std::map<std::string, std::string> attributes;
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
                attributes[a->Name()] = a->Value();
            queue.entries.push_back(attributes);
        }
        return queue;
    }
};

// One "QueueElement" line of a queue file.
inline std::string queueElement(const std::string& urlPath, const std::string& fileName, const std::string& ext,
                                const std::string& saveFolder, const std::string& saveName, long loaded, long expected)
{
    // Values go in unescaped, so an argument holding a quote or an ampersand must already be
    // written as an entity.
    return "\t<QueueElement downloadUrlPath=\"" + urlPath + "\" downloadFileName=\"" + fileName +
           "\" downloadFileExt=\"" + ext + "\" savePathRelative=\"" + saveFolder + "\" saveFileName=\"" + saveName +
           "\" bytesLoaded=\"" + std::to_string(loaded) + "\" bytesExpected=\"" + std::to_string(expected) + "\" />\n";
}

inline std::string queueDocument(const std::string& elements)
{
    return "<DownloadQueue>\n" + elements + "</DownloadQueue>\n";
}

inline long long fileSizeOf(const std::string& path)
{
    struct stat info;
    // The -1 keeps a path that stat cannot read apart from an empty file, whose size is 0.
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
