// Two threads wrapping different long texts at once get what each gets alone:
// the word wrap keeps no state between calls.
#include "support/FixedAdvanceFont.h"
#include "ui/TextEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Adds doubled words until the text reaches the asked size, so it can end a little longer than
// that. Doubled words 0, 3, 6 and so on get a soft hyphen in the middle, and 4, 9, 14 and so on
// end in a coloured underscore instead of a space.
std::string longText(const std::string& word, size_t bytes)
{
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i)
        text += word + (i % 3 == 0 ? "|" : "") + word + (i % 5 == 4 ? "{{color=ff00ff00}}_{{/color}}" : " ");
    return text;
}

} // namespace

TEST(TextWrapThreads, ConcurrentCallsMatchSingleThreadedResults)
{
    const std::string first = longText("alpha", 6000);
    const std::string second = longText("\xD0\xB6\xD1\x83\xD0\xBA", 7000);
    FixedAdvanceFont fontA;
    FixedAdvanceFont fontB;
    const std::string expectedFirst = wrapTextToWidth(fontA, first, 300, 0);
    const std::string expectedSecond = wrapTextToWidth(fontB, second, 170, 0);
    // A wrap that changed nothing would make the comparisons below pass without testing anything.
    ASSERT_NE(expectedFirst, first);

    std::string gotFirst;
    std::string gotSecond;
    // Each thread has a font and a result string of its own, which are read only after the joins.
    std::thread a([&] {
        for (int i = 0; i < 20; ++i)
            gotFirst = wrapTextToWidth(fontA, first, 300, 0);
    });
    std::thread b([&] {
        for (int i = 0; i < 20; ++i)
            gotSecond = wrapTextToWidth(fontB, second, 170, 0);
    });
    a.join();
    b.join();
    EXPECT_EQ(gotFirst, expectedFirst);
    EXPECT_EQ(gotSecond, expectedSecond);
}
