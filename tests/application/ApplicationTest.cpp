#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(Application, Paths)
{
    Application application;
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
        EXPECT_EQ(config->getUInt(cfgkey::initgame_params_mana), 1000u);
        EXPECT_EQ(config->getString("from_bundle"), "1");
        EXPECT_EQ(config->getString(cfgkey::canFeedback), "0");
        config->setString("new_key", "v");
        EXPECT_TRUE(config->save());
        EXPECT_NE(TempDir::read(dir.file("documents/config.txt")).find("new_key v\n"), std::string::npos);
        Application::setInstance(nullptr);
    }
    Device::setInstance(nullptr);
}
