/*
 * Checks how an Application builds its paths, loads and saves its configuration, and refuses to
 * write while no documents folder is set. The roots come first, since the configuration and the
 * documents paths depend on them. Tests that install an Application or a Device in the
 * process-wide slots clear them again before they end.
 */
#include "application/Application.h"
#include "bonus/AutoAction.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "screens/ScreenServices.h"
#include "support/NullDevice.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "tutorial/TurorialMng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

TEST(Application, Paths)
{
    Application application;
    // Trailing slashes are dropped from the root, and one is added when joining unless the name
    // already starts with a slash or backslash. An empty name gives the bare root.
    application.setDataRoot("/b///");
    EXPECT_EQ(application.getDataPath("x"), "/b/x");
    EXPECT_EQ(application.getDataPath("/x"), "/b/x");
    EXPECT_EQ(application.getDataPath("\\x"), "/b\\x");
    EXPECT_EQ(application.getDataPath(""), "/b");
    EXPECT_EQ(application.getAspectPath("layouts.xml"), "/b/aspect/layouts.xml");

    application.setDocumentsRoot("/docs/");
    EXPECT_EQ(application.getDocumentsRoot(), "/docs");
    EXPECT_EQ(application.getDocumentsPath("config.txt"), "/docs/config.txt");
    EXPECT_EQ(application.getDocumentsPath("/config.txt"), "/docs/config.txt");
    // No resolution folder has been chosen, so even index 0 is out of range and gives an empty
    // path.
    EXPECT_EQ(application.getResolutionPath("fontconfig.xml", 0), "");
    EXPECT_GT(application.getCurrentTime(), 0);
    EXPECT_EQ(application.getCommodity("mana"), nullptr);
    EXPECT_EQ(application.getConfig(), nullptr);
}

TEST(Application, CreatesAndLoadsTheConfiguration)
{
    TempDir dir;
    dir.write("bundle/data/config.txt", "from_bundle 1\n");
    dir.write("documents/config.txt", "canFeedback 0\n");
    auto* device = new NullDevice;
    device->gameType = Device::GAME_TYPE_PAID;
    Device::setInstance(device);
    {
        Application application;
        Application::setInstance(&application);
        application.setDataRoot(dir.file("bundle"));
        application.setDocumentsRoot(dir.file("documents"));
        application.createConfig();
        Config* config = application.getConfig();
        ASSERT_NE(config, nullptr);
        // The three values show three sources: the mana is in neither file, from_bundle comes from
        // the bundle and canFeedback from the documents folder.
        EXPECT_EQ(config->getUInt(cfgkey::initgame_params_mana), 1000u);
        EXPECT_EQ(config->getString("from_bundle"), "1");
        EXPECT_EQ(config->getString(cfgkey::canFeedback), "0");
        config->setString("new_key", "v");
        EXPECT_TRUE(config->save());
        EXPECT_NE(TempDir::read(dir.file("documents/config.txt")).find("new_key v\n"), std::string::npos);
        // Uninstalled inside the block, before the local Application is destroyed, so the global
        // pointer never outlives it.
        Application::setInstance(nullptr);
    }
    Device::setInstance(nullptr);
}

// Without a documents folder (the application not installed, or installed
// without its root) a documents path names no file: the state writers leave
// nothing beside the process, and the first refusal of each name is logged in
// one line.
TEST(Application, AnUnsetDocumentsFolderRefusesToWrite)
{
    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The process moves into an empty folder, so a write through a relative path would show up
    // there as a stray file.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    Device::setInstance(new NullDevice);
    std::string log;
    {
        Application application;
        ScreenServices* services = ScreenServices::instance();
        ASSERT_NE(services, nullptr);
        StdoutCapture capture;
        // The first pass runs with no application installed, the second with one that has no
        // documents root. Both must give the same empty path.
        for (int installed = 0; installed < 2; ++installed) {
            Application::setInstance(installed != 0 ? &application : nullptr);
            EXPECT_EQ(services->getDocumentsPath("refused_by_the_test.xml"), "");
            EXPECT_EQ(application.getDocumentsPath("refused_by_the_test.xml"), "");
            { AutoAction actions; }  // saves its state file as it goes
            TurorialMng().save();
            EXPECT_FALSE(Device::instance()->writeFile(services->getDocumentsPath("written_by_the_test.xml"), "x"));
        }
        Application::setInstance(nullptr);
        log = capture.finish();
    }
    Device::setInstance(nullptr);
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left += " " + entry.path().filename().string();
    // The old directory is restored before the checks and before the temporary folder goes away.
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    EXPECT_EQ(left, "") << "written beside the process";
    std::istringstream lines(log);
    int refusals = 0;
    for (std::string line; std::getline(lines, line);)
        refusals += line.find("no documents folder is set; \"refused_by_the_test.xml\"") != std::string::npos;
    // Two calls in each of two passes ask for this name, yet the four refusals log one line.
    EXPECT_EQ(refusals, 1) << log;
}
