#pragma once

#include "support/BuildPaths.h"
#include "support/ConfigCipher.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The online services a cloud save talks to, for program tests: the services
// stub (server, sign-in, Graph and table service) started with the cloud's
// secret key, and the desktop browser a fake tool (in DIR/bin) that fetches
// the sign-in page as a player's browser would.
class CloudServicesStub {
public:
    static constexpr const char* kKey = "CloudKey12345678";
    static constexpr const char* kUserId = "100200300";

    explicit CloudServicesStub(const TempDir& dir)
    {
        ::setenv("ZEMBLE_ORIN_SECRET_KEY", kKey, 1);
        server_ = std::make_unique<HttpTestServer>("services_stub.py");
        ::unsetenv("ZEMBLE_ORIN_SECRET_KEY");
        const std::string bin = dir.file("bin");
        std::filesystem::create_directories(bin);
        std::error_code ignored;
        std::filesystem::create_symlink(BuildPaths::sourceDir() + "/tests/servers/fake_tool.sh", bin + "/xdg-open",
                                        ignored);
        const char* path = std::getenv("PATH");
        env_ = std::string("FAKE_TOOL_FETCH=1 PATH=") + bin + ":" + (path != nullptr ? path : "") +
               " ZEMBLE_ORIN_SECRET_KEY=" + kKey + " ZEMBLE_ORIN_SERVER_URL=" + server_->url("") +
               " ZEMBLE_ORIN_LOGIN_URL=" + server_->url("/login") + " ZEMBLE_ORIN_GRAPH_URL=" + server_->url("/graph/");
    }

    bool running() const { return server_->running(); }
    HttpTestServer& server() const { return *server_; }
    // The program's environment: the services' addresses, the key and the browser.
    const std::string& env() const { return env_; }

    // The settings lines that turn the cloud on, with its account and the
    // player table's signature.
    static std::string cloudSettings()
    {
        return "social_net_cloud_enabled 1\nsocial_net_cloud_account zo\nsocial_net_cloud_sas_ZembleOrinFacebookSaves " +
               encipherConfigValue("?sv=2012-02-12&tn=ZembleOrinFacebookSaves&sig=c2ln", kKey) + "\n";
    }

    // The Graph "me" answers the player's numeric id to the next `times` asks.
    void answerTheUserId(int times) const
    {
        std::string replies;
        for (int i = 0; i < times; ++i)
            replies += std::string(i > 0 ? "," : "") + R"({"status": 200, "body": "{\"id\": \")" + kUserId +
                       R"(\", \"name\": \"Zo Player\"}"})";
        server_->post("/control", R"({"graph": {"me": [)" + replies + "]}}");
    }

private:
    std::unique_ptr<HttpTestServer> server_;
    std::string env_;
};
