#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "support/TempDir.h"

namespace {

std::atomic<int> folderReports{0};

void countFolderReport()
{
    ++folderReports;
}

} // namespace

// The documents folder deleted and another made in its place, over and over,
// while another thread writes into it: each new folder is reported once,
// whether a write of the other thread made it or the look at the folder found
// it.
TEST(HostFilesThreads, EachNewDocumentsFolderIsReportedOnceWhileAnotherThreadWrites)
{
    TempDir dir;
    const std::string documents = dir.file("D");
    ASSERT_TRUE(HostFiles::makeFolders(documents));
    folderReports = 0;
    HostFiles::setDocumentsFolder(documents, &countFolderReport);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done.load(); ++i)
            HostFiles::writeAtomic(documents + "/save" + std::to_string(i % 4) + ".xml", "save");
    });
    const int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        std::error_code error;
        while (std::filesystem::remove_all(documents, error) == static_cast<std::uintmax_t>(-1) || error)
            error.clear();
        std::filesystem::create_directory(documents, error);
        HostFiles::checkDocumentsFolder();
        HostFiles::checkDocumentsFolder();
    }
    done = true;
    writer.join();
    HostFiles::checkDocumentsFolder();
    EXPECT_EQ(folderReports.load(), rounds);
    HostFiles::setDocumentsFolder(std::string());
}
