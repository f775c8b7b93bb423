#pragma once

#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

// A fixture whose tests share one loopback test server, started with the suite.
class HttpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new HttpTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->running()); }

    static inline HttpTestServer* server_ = nullptr;
};
