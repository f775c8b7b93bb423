#include "shop/InAppTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The set-up thread starts the manager; the main thread then asks, buys and
// updates while the store answers on the main thread.
class InAppManagerThreadedTest : public inapptest::StoreTest {};

TEST_F(InAppManagerThreadedTest, InitOnTheSetUpThreadThenTheMainThread)
{
    app.setInAppManager(nullptr);
    outcomes("* approve\n");
    auto manager = std::make_unique<InAppManager>();
    manager->setPurchasesPath(documents.file("purchases.xml"));
    InAppManager* started = manager.get();
    app.setInAppManager(std::move(manager));
    std::thread setup([started] { started->init(); });
    // The main thread keeps stepping (and asking) while the set-up thread works.
    for (int i = 0; i < 20; ++i) {
        step();
        started->getProductsRequestState();
        started->getStoreItems();
    }
    setup.join();
    auto priced = [started] {
        std::optional<Device::InAppItem> item = started->findProductId("mana1000");
        return item.has_value() && !item->price.empty();
    };
    ASSERT_TRUE(stepUntil(priced));
    EXPECT_EQ(started->getProductsRequestState(), 0);
    ASSERT_TRUE(started->buy("mana1000"));
    ASSERT_TRUE(stepUntil([this] { return statusOf("mana1000") == PurchaseStatus::Consumed; }));
    EXPECT_EQ(good("mana").getPaid(), 1000u);
}

} // namespace
