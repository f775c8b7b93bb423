#pragma once

#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

// A fixture whose tests share one loopback server, started with the suite:
// `Script::name` of tests/servers.
template <class Script>
class LoopbackServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new HttpTestServer(Script::name); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server_->running()) << Script::name << " printed no port within 60 s";
    }

    static inline HttpTestServer* server_ = nullptr;
};

struct TransferServerScript {
    static constexpr const char* name = "http_test_server.py";
};
struct ServicesStubScript {
    static constexpr const char* name = "services_stub.py";
};

// The transfer tests' server.
using HttpServerTest = LoopbackServerTest<TransferServerScript>;
// The store and login services' stand-in.
using ServicesStubTest = LoopbackServerTest<ServicesStubScript>;
