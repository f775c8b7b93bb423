/*
 * Checks the pair records behind the mini-game's reactions. The first tests build records by hand
 * and pin the plain functions that convert, append, match and search. The last two start a whole
 * game on the bench and hold its PairTable against those functions used as linear scans, so a
 * failure in the plain functions also upsets the table checks. The sample package is walked as
 * well, to see how far its reactions lead.
 */
#include "MiniGameTestSupport.h"

#include "minigames/PairTable.h"
#include "model/LogicReactionInfo.h"
#include "tutorial/PairReaction.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A name given twice is inserted twice, which the self-pair Water + Water depends on.
LogicReactionInfo reaction(std::vector<std::string> sources, std::vector<std::string> results)
{
    ReactionSource s;
    for (const std::string& name : sources)
        s.insert(name);
    ReactionResult r;
    for (const std::string& name : results)
        r.insert(name);
    return LogicReactionInfo(s, r);
}

PairReaction pair(const std::string& a, const std::string& b, const std::string& r1 = "R",
                  const std::string& r2 = std::string(), const std::string& r3 = std::string())
{
    PairReaction p;
    p.source1 = a;
    p.source2 = b;
    p.result1 = r1;
    p.result2 = r2;
    p.result3 = r3;
    return p;
}

TEST(PairReactionTest, RecordsTakeTwoSourcesAndUpToThreeResultsInOrder)
{
    const PairReaction self = makePairReaction(reaction({"Water", "Water"}, {"Sea"}));
    EXPECT_EQ(self.source1, "Water");
    EXPECT_EQ(self.source2, "Water");
    EXPECT_EQ(self.result1, "Sea");
    EXPECT_FALSE(self.used);

    // Sources and results come out in alphabetical order however they were inserted, and a fourth
    // result has no slot: D, B, C, A keeps A, B, C and loses D.
    const PairReaction many = makePairReaction(reaction({"Water", "Fire"}, {"D", "B", "C", "A"}));
    EXPECT_EQ(many, pair("Fire", "Water", "A", "B", "C"));
    EXPECT_TRUE(makeReactionSource(many).equals(ReactionSource("Water", "Fire")));

    // A pair has exactly two sources, the same name twice counting as two, and at least one
    // result.
    EXPECT_TRUE(isPairReaction(reaction({"Water", "Water"}, {"Sea"})));
    EXPECT_FALSE(isPairReaction(reaction({"Air", "Fire", "Water"}, {"X"})));
    EXPECT_FALSE(isPairReaction(reaction({"Air", "Fire"}, {})));
    EXPECT_FALSE(isPairReaction(reaction({"Air"}, {"X"})));
}

TEST(PairReactionTest, AppendResultsTakesAsManyAsAskedAndSkipsEmptyOnes)
{
    // The largest unsigned value serves as "no limit". Each case begins with "x" in the list
    // because the function must append and leave earlier entries alone.
    const struct {
        unsigned maxCount;
        std::vector<std::string> expected;
    } cases[] = {
        {0u, {}}, {1u, {"A"}}, {2u, {"A", "B"}}, {3u, {"A", "B", "C"}}, {static_cast<unsigned>(-1), {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out{"x"};
        appendResults(out, pair("a", "b", "A", "B", "C"), c.maxCount);
        std::vector<std::string> expected{"x"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << c.maxCount;
    }
    std::vector<std::string> out;
    appendResults(out, pair("a", "b", "A", "", "C"), 3);
    EXPECT_EQ(out, (std::vector<std::string>{"A", "C"}));
}

TEST(PairReactionTest, SourcesInListNeedsBothNamedSources)
{
    EXPECT_TRUE(sourcesInList(pair("a", "b"), {"b", "x", "a"}));
    // One entry satisfies a self-pair: the list tells which names are present, not how many.
    EXPECT_TRUE(sourcesInList(pair("a", "a"), {"a"}));
    EXPECT_FALSE(sourcesInList(pair("a", "b"), {"a"}));
    // An empty source does not match, even when the list itself holds an empty name.
    EXPECT_FALSE(sourcesInList(pair("a", ""), {"a", ""}));
    EXPECT_FALSE(sourcesInList(pair("a", "b"), {}));
}

TEST(PairReactionTest, PartnersAndLookupsAgreeBetweenScansAndTheTable)
{
    const std::vector<PairReaction> records = {pair("Fire", "Water"), pair("Water", "Water"), pair("Earth", "Water"),
                                               pair("Air", "Fire"), pair("Fire", "Water", "Other")};
    PairTable table;
    for (const PairReaction& record : records)
        table.add(record);

    // The old content must go. Water meets Fire, itself and Earth in record order; the fifth
    // record would give Fire again and adds nothing.
    std::vector<std::string> partners{"stale"};
    collectPairPartners("Water", records, partners);
    EXPECT_EQ(partners, (std::vector<std::string>{"Fire", "Water", "Earth"}));
    EXPECT_EQ(table.partners("Water"), partners);
    collectPairPartners("", records, partners);
    EXPECT_TRUE(partners.empty());
    EXPECT_TRUE(table.partners("").empty());
    EXPECT_TRUE(table.partners("Nothing").empty());

    // The first record of a pair, in either order.
    EXPECT_EQ(findPairReaction(records, "Water", "Fire"), &records[0]);
    // Fire + Water is recorded twice, and the table must answer with the earlier record's "R", not
    // "Other".
    EXPECT_EQ(table.find("Water", "Fire")->result1, "R");
    EXPECT_EQ(findPairReaction(records, "Air", "Earth"), nullptr);
    EXPECT_EQ(table.find("Air", "Earth"), nullptr);
    EXPECT_EQ(findPairReaction({}, "Air", "Fire"), nullptr);
}

// Every pair record of a package reacts in the package, and the table answers
// what the plain functions answer.
TEST(PairReactionTest, PackageTablesMatchThePlainFunctionsAndEveryRecordReacts)
{
    minigametest::Bench bench;
    bench.start();
    const PairTable& table = bench.game->getPairs();
    ASSERT_EQ(table.size(), 7u);
    const auto& elements = bench.game->getElements();
    for (const auto& [name, entry] : elements) {
        std::vector<std::string> partners;
        collectPairPartners(name, table.records(), partners);
        EXPECT_EQ(table.partners(name), partners) << name;
        // Tries both orders of each pair and each element with itself. Pointers are compared, so
        // both lookups must land on the same record in the table's own list, not merely on an
        // equal one.
        for (const auto& [other, otherEntry] : elements)
            EXPECT_EQ(table.find(name, other), findPairReaction(table.records(), name, other)) << name << other;
    }
    Game* game = bench.package();
    for (const PairReaction& record : table.records())
        EXPECT_FALSE(game->findReactionResult(makeReactionSource(record)).isEmpty()) << record.source1;
}

// The sample package: every pair record reacts, the table agrees with the
// scans, and at least 101 elements come from the four start elements by
// two-source reactions.
TEST(PairReactionTest, TheSamplePackageIsPlayable)
{
    minigametest::Bench bench(7, false, BuildPaths::bundleDir() + "/data");
    bench.start();
    ZuzavErur& game = *bench.game;
    ASSERT_NE(game.getGame(), nullptr);
    const PairTable& table = game.getPairs();
    ASSERT_GT(table.size(), 90u);
    for (const auto& [name, entry] : game.getElements()) {
        std::vector<std::string> partners;
        collectPairPartners(name, table.records(), partners);
        EXPECT_EQ(table.partners(name), partners) << name;
    }
    std::set<std::string> reached{"Fire", "Water", "Earth", "Air"};
    // Repeats whole passes until one adds nothing, because a record may stand before the one that
    // makes its source: with Ash + Fire listed ahead of Earth + Fire, Glass waits for the second
    // pass. It ends because the set only grows and the records hold finitely many names.
    for (bool grew = true; grew;) {
        grew = false;
        for (const PairReaction& record : table.records()) {
            EXPECT_EQ(table.find(record.source2, record.source1), findPairReaction(table.records(), record.source1,
                                                                                    record.source2));
            if (reached.count(record.source1) == 0 || reached.count(record.source2) == 0)
                continue;
            std::vector<std::string> results;
            appendResults(results, record, ~0u);
            // The insert stands left of the || so that it runs for each result; with grew first,
            // short-circuiting would skip it after the first new name.
            for (const std::string& result : results)
                grew = reached.insert(result).second || grew;
        }
    }
    EXPECT_GE(reached.size(), 101u);
    EXPECT_NE(game.findElement("Void"), nullptr);
    // Every record reacts in the package.
    Game* package = bench.package();
    for (const PairReaction& record : table.records()) {
        // Read again for each record, since react adds to this same list and has to add exactly
        // one entry each time.
        const size_t before = package->getMadeReactions().size();
        package->react(makeReactionSource(record));
        EXPECT_EQ(package->getMadeReactions().size(), before + 1) << record.source1 << " + " << record.source2;
    }
}

} // namespace
