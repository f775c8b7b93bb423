/*
 * Counts constructions and destructions to follow one instance from first use through destroy() to
 * its replacement.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

namespace {

int made = 0;
int freed = 0;

class Counted : public Singleton<Counted> {
public:
    Counted() { ++made; }
    ~Counted() { ++freed; }
    int value = 0;
};

} // namespace

TEST(Singleton, MadeOnFirstUseFreedByDestroyMadeAgainAfter)
{
    // The counters outlive a test run, so they start again from zero here.
    made = freed = 0;
    EXPECT_EQ(Counted::peek(), nullptr);
    EXPECT_EQ(made, 0);
    Counted& first = Counted::instance();
    first.value = 7;
    EXPECT_EQ(&Counted::instance(), &first);
    EXPECT_EQ(Counted::peek(), &first);
    EXPECT_EQ(made, 1);
    Counted::destroy();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(Counted::peek(), nullptr);
    Counted::destroy();
    EXPECT_EQ(freed, 1);
    // The value tells a new object from the old one, which held 7; an address could be reused.
    EXPECT_EQ(Counted::instance().value, 0);
    EXPECT_EQ(made, 2);
    Counted::destroy();
}
