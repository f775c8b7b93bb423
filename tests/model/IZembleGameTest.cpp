/*
 * Checks the holder behind IZembleGame::setCurrent and getCurrent, which is static and therefore
 * shared by the tests of this program. The product writes its end of life into a log owned by the
 * test, so the order of the entries shows how it was shut down and deleted. A test has to leave
 * the holder empty, because a later one may start by expecting nullptr.
 */
#include "application/Application.h"
#include "model/IZembleGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A product that overrides only the pure operations and counts what happens
// to it.
class CountingProduct : public IZembleGame {
public:
    // The log is held by reference and the destructor still writes to it, so declare the log
    // before whatever owns the product.
    explicit CountingProduct(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~CountingProduct() override { log_.push_back("deleted " + name_); }

    void init() override { log_.push_back("init " + name_); }
    void shutdown() override { log_.push_back("shutdown " + name_); }
    void afterNotificationPlan() override {}

private:
    std::vector<std::string>& log_;
    std::string name_;
};

using Log = std::vector<std::string>;

} // namespace

TEST(IZembleGame, DefaultsOfTheOptionalOperations)
{
    Log log;
    // Lives on the stack, so it must not be given to setCurrent, which deletes what it holds.
    CountingProduct product(log, "a");
    EXPECT_FALSE(product.hasPlanetNews());
    product.afterSetup(nullptr);
    product.updateArtifacts();
    EXPECT_TRUE(log.empty());
}

TEST(IZembleGame, HolderOwnsWhatItHolds)
{
    Log log;
    EXPECT_EQ(IZembleGame::getCurrent(), nullptr);
    auto* a = new CountingProduct(log, "a");
    IZembleGame::setCurrent(a);
    EXPECT_EQ(IZembleGame::getCurrent(), a);
    IZembleGame::setCurrent(a);
    EXPECT_TRUE(log.empty()) << "installing the held object again deletes nothing";

    auto* b = new CountingProduct(log, "b");
    IZembleGame::setCurrent(b);
    EXPECT_EQ(IZembleGame::getCurrent(), b);
    EXPECT_EQ(log, (Log{"deleted a"}));

    // Deleting the installed object empties the holder; nothing is deleted twice.
    delete b;
    EXPECT_EQ(IZembleGame::getCurrent(), nullptr);
    IZembleGame::setCurrent(nullptr);
    EXPECT_EQ(log, (Log{"deleted a", "deleted b"}));
}

TEST(IZembleGame, ApplicationShutsTheProductDown)
{
    Log log;
    {
        Application application;
        IZembleGame::setCurrent(new CountingProduct(log, "c"));
    }
    // Leaving the inner scope has destroyed the application, which shuts the product down before
    // deleting it.
    EXPECT_EQ(log, (Log{"shutdown c", "deleted c"}));
    EXPECT_EQ(IZembleGame::getCurrent(), nullptr);
}
