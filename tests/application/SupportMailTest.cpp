/*
 * Follows one support mail from the save folder to the attachment file on disk. The device asks
 * the source set by the test for the archive and stores it scrambled under support, in a file
 * named after the device's id. The test undoes the scrambling and reads the archive twice, with
 * the unzip program and with MemoryZip.
 */
#include "application/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "core/Config.h"
#include "platform/FakeTools.h"
#include "platform/host/HostMail.h"
#include "platform/ios/iOSDevice.h"
#include "resources/MemoryZip.h"
#include "support/TempDir.h"

// The support mail's attachment is the save folder packed in text mode: the
// configuration inside it lacks every secret key, while the real file keeps them.
TEST(SupportMailTest, AttachmentHoldsTheSavesWithoutSecrets)
{
    TempDir documents;
    TempDir scratch;
    Application application;
    application.setDocumentsRoot(documents.path());
    application.createConfig();
    Application::setInstance(&application);
    auto* device = new iOSDevice(documents.path());
    Device::setInstance(device);
    documents.write("game.xml", "<game/>");
    application.getConfig()->setString("social_net_FaceBookToken", "secret-token");
    application.getConfig()->setString("social_net_facebook_account", "https://social.example/zo");
    application.getConfig()->saveIfDirty();
    // The token must really be in the saved file first, or its absence from the attachment would
    // prove nothing.
    ASSERT_NE(TempDir::read(documents.file("config.txt")).find("social_net_FaceBookToken"), std::string::npos);
    // Called while the mail is sent, so the application it refers to must still exist then. A null
    // archive becomes an empty string.
    device->setSupportArchiveSource([&application] {
        size_t count = 0;
        std::unique_ptr<unsigned char[]> bytes = application.zipSaveFolder(&count, true);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), count) : std::string();
    });

    {
        FakeTools tools({"xdg-open"});
        device->sendMail(iOSDevice::kSupportMailAddress, "Help", "<p>It broke</p>");
        ASSERT_EQ(tools.waitForRuns(1).size(), 1u);
        EXPECT_NE(tools.runs()[0].find("%0D%0A"), std::string::npos);  // the attachment line follows the text
    }
    std::string path = documents.file("support/" + device->getUDID() + ".dat");
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string data = TempDir::read(path);
    // Scrambling again with the same id restores the archive.
    ASSERT_TRUE(HostMail::scramble(data, device->getUDID()));
    std::string zipPath = scratch.write("saves.zip", data);
    std::string listing;
    if (FILE* pipe = ::popen(("unzip -l '" + zipPath + "'").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            listing += buffer;
        ::pclose(pipe);
    }
    EXPECT_NE(listing.find("game.xml"), std::string::npos) << listing;
    EXPECT_NE(listing.find("config.txt"), std::string::npos) << listing;

    MemoryZip zip(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    size_t size = 0;
    std::string name;
    bool sawConfig = false;
    while (auto bytes = zip.readNextFile(&size, &name)) {
        if (name != "config.txt")
            continue;
        sawConfig = true;
        std::string text(reinterpret_cast<const char*>(bytes.get()), size);
        EXPECT_EQ(text.find("social_net_FaceBookToken"), std::string::npos);
        // This key shares the prefix but is no secret, so it must stay.
        EXPECT_NE(text.find("social_net_facebook_account"), std::string::npos) << text;
    }
    // Without this, an archive lacking config.txt would pass the loop unchecked.
    EXPECT_TRUE(sawConfig);

    Device::setInstance(nullptr);
    Application::setInstance(nullptr);
}
