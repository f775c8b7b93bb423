/*
 * Checks the registry that creates objects from a name. Registration stores a creator under a name
 * compared without case, and create looks it up, builds the object and returns it if it belongs to
 * the requested class, otherwise null. The registry is shared by the process and entries stay, so
 * the tests use names of their own.
 */
#include "core/Factory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Raised by ~TestGame, which also runs for TestPuzzle, so tests compare against a value taken
// beforehand.
int gFactoryTestDestroyed = 0;

// Two families of test classes.
class TestGame : public im::FactoryObject {
public:
    ~TestGame() override { ++gFactoryTestDestroyed; }
    virtual const char* kind() const { return "game"; }
};
class TestPuzzle : public TestGame {
public:
    const char* kind() const override { return "puzzle"; }
};
class TestWidget : public im::FactoryObject {};

im::FactoryObject* createNothing()
{
    return nullptr;
}

// Runs its registration statement once per process, however often it is called.
void registerOnce(int& calls)
{
    ++calls;
    IM_FACTORY_REGISTER("TestOnceGame", TestGame);
}

} // namespace

TEST(Factory, CreatesByNameWithoutCase)
{
    IM_FACTORY_REGISTER("TestFactoryGame", TestGame);
    std::unique_ptr<TestGame> upper(im::Factory::create<TestGame>("TESTFACTORYGAME"));
    std::unique_ptr<TestGame> lower(im::Factory::create<TestGame>("testfactorygame"));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_STREQ(upper->kind(), "game");

    // A later registration under another spelling replaces the creator; the key keeps its first spelling.
    IM_FACTORY_REGISTER("testfactorygame", TestPuzzle);
    std::unique_ptr<TestGame> replaced(im::Factory::create<TestGame>("TestFactoryGame"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_STREQ(replaced->kind(), "puzzle");
    // The lookup ignores case as well, so the stored spelling has to be read from the entry it
    // finds.
    auto key = im::Factory::getRegistry().find("TESTFACTORYGAME");
    ASSERT_NE(key, im::Factory::getRegistry().end());
    EXPECT_EQ(key->first, "TestFactoryGame");
}

TEST(Factory, UnknownNamesAndOtherFamiliesGiveNull)
{
    IM_FACTORY_REGISTER("TestFactoryPuzzle", TestPuzzle);
    IM_FACTORY_REGISTER_CREATOR("TestFactoryNothing", &createNothing);
    // Taken before the failed lookup to show that asking for an unknown name adds no entry.
    size_t size = im::Factory::getRegistry().size();
    EXPECT_EQ(im::Factory::create<TestGame>("TestFactoryUnknown"), nullptr);
    EXPECT_EQ(im::Factory::getRegistry().size(), size);
    EXPECT_EQ(im::Factory::create<TestGame>("TestFactoryNothing"), nullptr);

    int destroyed = gFactoryTestDestroyed;
    EXPECT_EQ(im::Factory::create<TestWidget>("TestFactoryPuzzle"), nullptr);
    EXPECT_EQ(gFactoryTestDestroyed, destroyed + 1); // built, then destroyed at once
}

TEST(Factory, RegistrationStatementRunsOnce)
{
    int calls = 0;
    registerOnce(calls);
    // Swaps the creator behind the statement's back. If the second call registered again, the
    // object would report "game".
    im::Factory::creatorSlot("TestOnceGame") = &im::Factory::createInstance<TestPuzzle>;
    registerOnce(calls);
    EXPECT_EQ(calls, 2);
    std::unique_ptr<TestGame> made(im::Factory::create<TestGame>("TestOnceGame"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->kind(), "puzzle"); // the second call registered nothing
}
