// Feeds arbitrary bytes to the save-archive replace over a scratch documents
// folder: nothing may appear outside it, and nothing at all unless the whole
// archive was accepted.
#include "application/Application.h"
#include "platform/host/HostFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A single instance serves the whole process, so the folder persists between inputs. The documents
// folder sits one level below the root, which lets a file written beside it show up in a listing
// of the root.
struct Scratch {
    std::string root;
    std::string docs;
    Application application;

    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemble-fuzz-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so the pattern holds the real
        // folder path afterwards.
        if (!mkdtemp(pattern.data()))
            abort();
        root = pattern;
        docs = root + "/docs";
        HostFiles::makeFolders(docs);
        application.setDocumentsRoot(docs);
    }
    ~Scratch() { HostFiles::removeTree(root); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

std::vector<std::string> names(const std::string& folder)
{
    std::vector<HostFiles::Entry> entries;
    HostFiles::list(folder + "/", entries);
    std::vector<std::string> out;
    for (const HostFiles::Entry& entry : entries)
        out.push_back(entry.name);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scratch scratch;
    const bool replaced = scratch.application.unzipSaveFolder(data, size);
    // The comparison is exact: an extra entry beside "docs" fails, and so does "docs" having
    // disappeared.
    if (names(scratch.root) != std::vector<std::string>{"docs"})
        abort();
    std::vector<std::string> written = names(scratch.docs);
    if (!replaced && !written.empty())
        abort();
    for (const std::string& name : written) {
        if (!Application::isSaveArchiveName(name) || HostFiles::isFolder(scratch.docs + "/" + name))
            abort();
        // Emptying the folder readies it for the next input; a leftover would make a later
        // rejected archive look as if it had written something.
        HostFiles::removeTree(scratch.docs + "/" + name);
    }
    return 0;
}
