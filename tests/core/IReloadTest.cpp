#include "core/IReload.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Reloadable : public IReload {
public:
    Reloadable(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
    void reload() override
    {
        log_.push_back(tag_);
        if (action)
            action();
    }
    std::function<void()> action;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

} // namespace

TEST(IReload, WalksInConstructionOrder)
{
    Log log;
    IReload::reloadAll();  // nothing registered by this test yet
    EXPECT_TRUE(log.empty());

    Reloadable a("a", log), b("b", log);
    {
        Reloadable gone("gone", log);
    }
    Reloadable c("c", log);
    IReload::reloadAll();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST(IReload, ToleratesChangesDuringTheWalk)
{
    Log log;
    auto a = std::make_unique<Reloadable>("a", log);
    auto b = std::make_unique<Reloadable>("b", log);
    auto c = std::make_unique<Reloadable>("c", log);
    Reloadable d("d", log);
    std::unique_ptr<Reloadable> late;

    // a destroys c before its turn, and registers and removes a temporary;
    // d constructs a late object, which the walk reaches.
    a->action = [&] {
        c.reset();
        Reloadable temporary("temporary", log);
    };
    d.action = [&] {
        if (!late)
            late = std::make_unique<Reloadable>("late", log);
    };
    IReload::reloadAll();
    EXPECT_EQ(log, (Log{"a", "b", "d", "late"}));

    // Removing an object that was already called skips nobody.
    log.clear();
    a->action = nullptr;
    d.action = nullptr;
    b->action = [&] { a.reset(); };
    IReload::reloadAll();
    EXPECT_EQ(log, (Log{"a", "b", "d", "late"}));
}
