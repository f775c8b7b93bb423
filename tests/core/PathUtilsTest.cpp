/*
 * Runs tables of joined, resolved and contained paths against their expected text.
 */
#include "core/PathUtils.h"

#include <gtest/gtest.h>

TEST(PathUtils, JoinAndResolve)
{
    struct Case { const char* base; const char* rel; const char* want; };
    EXPECT_EQ(joinPath("a//", "//b"), "a/b");
    EXPECT_EQ(joinPath("a/", "/b"), "a/b");
    // The joining slash is written even after an empty base.
    EXPECT_EQ(joinPath("", "b"), "/b");
    // The base names a file, so its last part is dropped first: "x/y/layout.xml" leaves "x/y", and
    // "../img/a.png" turns that into "x/img/a.png". Parent steps with no folder left to cancel
    // stay in the result.
    const Case cases[] = {
        {"x/y/layout.xml", "../img/a.png", "x/img/a.png"},
        {"x/y/layout.xml", "/img/a.png", "img/a.png"},
        {"layout.xml", "img/a.png", "img/a.png"},
        {"a/b.xml", "c/../d.png", "a/d.png"},
        {"x/b.xml", "../c", "c"},
        {"x/y/z/b.xml", "../../c", "x/c"},
        {"b.xml", "../c", "../c"},
        {"x/b.xml", "c/..", "x"},
        {"b.xml", "../../c", "../../c"},
        {"a/b.xml", "..x/c", "a/..x/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePath(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(PathUtils, ContainedRelativePaths)
{
    // The explicit length 3 keeps the embedded null byte, where a plain literal would end at "a".
    const std::pair<std::string, bool> cases[] = {
        {"a.xml", true}, {"promo/banner.png", true}, {"..x/y..z/a..", true}, {"a/./b", true},
        {"", false}, {"/etc/x", false}, {"..", false}, {"../x", false}, {"a/../../x", false},
        {"a/..", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& [path, contained] : cases)
        EXPECT_EQ(isContainedRelativePath(path), contained) << path;
}
