/*
 * Checks how a reaction table is read from XML or CSV, how a pair of sources is found in it, and
 * how its records sort, print and copy. The list tests write a small text into a temporary folder,
 * install that folder as the bundle device and load the file through the list, so the device has
 * to stand before the load. Most results are compared as toString texts taken in set order, which
 * puts the sorting under test along with the content. The last test builds its records by hand and
 * needs no file.
 */
#include "model/LogicReactionList.h"
#include "ModelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reaction a pair finds, as "sources = results", or "" when none.
std::string lookUp(const LogicReactionList& list, const std::string& first, const std::string& second)
{
    const LogicReactionList::ReactionSet& set = list.getReactionSet();
    // Two ways to the same entry: a record that holds only the sources, and the bare sources
    // themselves. Comparing iterators also covers a miss, where both must be end().
    auto found = set.find(LogicReactionInfo::fromSources(ReactionSource(first, second)));
    auto direct = set.find(ReactionSource(first, second));
    EXPECT_EQ(found, direct); // the transparent lookup agrees with the key record
    return found == set.end() ? std::string() : found->toString();
}

std::vector<std::string> allReactions(const LogicReactionList& list)
{
    std::vector<std::string> texts;
    for (const LogicReactionInfo& reaction : list.getReactionSet())
        texts.push_back(reaction.toString());
    return texts;
}

struct ReadCase {
    const char* what;
    bool csv;
    const char* file;
    std::vector<std::string> reactions; // every stored reaction, in set order
};

} // namespace

TEST(LogicReactionList, ReadsBothFormsAsOneTable)
{
    // The last CSV row shows the quoting: the comma inside "x,1" belongs to the cell and a doubled
    // quote stands for one, so the sources sort to x and x,1 and the result is y "q". The row
    // b,a,z has the sources of a,b,,d and is dropped, because the first entry wins.
    const ReadCase cases[] = {
        {"(b, a) then (a, b): one entry with the first's results", false,
         "<Reactions><Reaction e0='b' e1='a' r0='c'/><Reaction e0='a' e1='b' r0='d'/></Reactions>",
         {"a,b = c"}},
        {"a gap in the numbering ends the sources", false,
         "<Reactions><Reaction e0='a' e1='b' e3='z' r0='c'/></Reactions>", {"a,b = c"}},
        {"r1 without r0, e0 alone and an empty e1 are dropped", false,
         "<Reactions><Reaction e0='a' e1='b' r1='c'/><Reaction e0='a' r0='c'/>"
         "<Reaction e0='a' e1='' r0='c'/></Reactions>",
         {}},
        {"three sources, a twice-listed result and x with x", false,
         "<Reactions><Reaction e0='c' e1='a' e2='b' r0='d'/><Reaction e0='a' e1='b' r0='c' r1='c'/>"
         "<Reaction e0='x' e1='x' r0='y'/></Reactions>",
         {"a,b = c,c", "a,b,c = d", "x,x = y"}},
        {"XML without a Reactions root", false, "<Other><Reaction e0='a' e1='b' r0='c'/></Other>", {}},
        {"CSV: cells two onwards are results, empty ones too; short rows skipped; no header", true,
         "name,other,result\na,b,,d\nq,r\nsolo\nb,a,z\n\"x,1\",x,\"y \"\"q\"\"\"\n",
         {"a,b = ,d", "name,other = result", "x,x,1 = y \"q\""}},
        {"CSV text read as XML gives nothing", false, "a,b,c\n", {}},
        {"XML text read as CSV gives nothing", true, "<Reactions><Reaction e0='a' e1='b' r0='c'/></Reactions>", {}},
    };
    TempDir dir;
    ScopedBundleDevice device(dir.path());
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("reactions.txt", c.file);
        LogicReactionList list;
        // The file is called reactions.txt in both forms, so this flag alone picks the parser and
        // must be set before the load.
        list.setCsv(c.csv);
        list.load("reactions.txt");
        EXPECT_EQ(allReactions(list), c.reactions);
        for (const LogicReactionInfo& reaction : list.getReactionSet()) {
            // Neither form carries a time or a mark, so a loaded reaction starts with time 0 and
            // no marked result.
            EXPECT_EQ(reaction.getTime(), 0);
            for (const std::string& result : reaction.getResults())
                EXPECT_FALSE(reaction.getResults().isMarked(result));
        }
    }
}

TEST(LogicReactionList, PairsAreFoundInEitherOrderAndMissesFindNothing)
{
    TempDir dir;
    ScopedBundleDevice device(dir.path());
    // Water stands before Fire here, yet the texts below read "Fire,Water": sources are sorted
    // when stored. The third reaction shares Fire with the first, so a match on one source alone
    // would give a wrong text.
    dir.write("r.xml", "<Reactions><Reaction e0='Water' e1='Fire' r0='Steam'/><Reaction e0='x' e1='x' r0='y'/>"
                       "<Reaction e0='Fire' e1='Sea' r0='Salt' r1='Steam'/></Reactions>");
    LogicReactionList list;
    list.load("r.xml");
    EXPECT_EQ(lookUp(list, "Fire", "Water"), "Fire,Water = Steam");
    EXPECT_EQ(lookUp(list, "Water", "Fire"), "Fire,Water = Steam");
    EXPECT_EQ(lookUp(list, "x", "x"), "x,x = y");
    EXPECT_EQ(lookUp(list, "Sea", "Fire"), "Fire,Sea = Salt,Steam");
    EXPECT_EQ(lookUp(list, "x", "y"), "");
    EXPECT_EQ(lookUp(list, "fire", "water"), ""); // names are case-sensitive
    EXPECT_EQ(lookUp(list, "Fire", "Fire"), "");

    // A second load replaces every reaction, also when the file is gone.
    dir.write("r.csv", "p,q,r\n");
    // The flag changes on a list that is already filled; the XML reactions go only with the load
    // that follows.
    list.setCsv(true);
    list.load("r.csv");
    EXPECT_EQ(allReactions(list), std::vector<std::string>{"p,q = r"});
    EXPECT_EQ(lookUp(list, "Fire", "Water"), "");
    list.load("missing.csv");
    EXPECT_TRUE(list.getReactionSet().empty());
}

TEST(LogicReactionInfo, OrderTextAndCopies)
{
    ReactionSource ba("b", "a");
    EXPECT_EQ(ba.toString(), "a,b");
    EXPECT_TRUE(ba.contains("a"));
    EXPECT_FALSE(ba.contains("c"));
    EXPECT_EQ(ReactionSource().toString(), "");

    ReactionSource abc("a", "b");
    abc.insert("c");
    ReactionSource ab("a", "b");
    // Sources may repeat: "a" with "a" counts two, which keeps an element's reaction with itself
    // apart from a single source.
    ReactionSource aa("a", "a");
    EXPECT_EQ(aa.size(), 2u);
    EXPECT_TRUE(ab.equals(ba));
    EXPECT_FALSE(ab.equals(abc));

    LogicReactionInfo keyAb = LogicReactionInfo::fromSources(ab);
    LogicReactionInfo keyAbc = LogicReactionInfo::fromSources(abc);
    LogicReactionInfo keyAa = LogicReactionInfo::fromSources(aa);
    EXPECT_TRUE(keyAb < keyAbc); // a proper prefix sorts first
    EXPECT_FALSE(keyAbc < keyAb);
    EXPECT_TRUE(keyAa < keyAb);
    EXPECT_FALSE(keyAb < LogicReactionInfo::fromSources(ba)); // equal sources are not less
    EXPECT_FALSE(keyAb != LogicReactionInfo::fromSources(ba));
    EXPECT_TRUE(keyAb != keyAbc);
    // Byte-wise: upper case before lower case, "ab" before "b".
    EXPECT_TRUE(LogicReactionInfo::fromSources(ReactionSource("Z", "z")) < keyAb);
    // The first sources decide, "ab" before "b"; that "q" sorts after "c" no longer matters.
    EXPECT_TRUE(LogicReactionInfo::fromSources(ReactionSource("ab", "q")) <
                LogicReactionInfo::fromSources(ReactionSource("b", "c")));

    ReactionResult results;
    results.insert("c");
    results.insert("d");
    // Only one of the two results is marked, so the copies below must carry marks result by
    // result.
    results.setMarked("d", true);
    LogicReactionInfo reaction(ab, results);
    // The value does not fit in 32 bits, so a copy that narrowed the time would show.
    reaction.setTime(1234567890123);
    EXPECT_EQ(reaction.toString(), "a,b = c,d");
    // Called through the base type, the text is still the reaction's, while a plain TimeHolder
    // gives an empty one.
    EXPECT_EQ(static_cast<const TimeHolder&>(reaction).toString(), "a,b = c,d");
    LogicReactionInfo copy(reaction);
    LogicReactionInfo assigned;
    // Default construction followed by a separate assignment exercises operator=; an initialiser
    // would call the copy constructor again.
    assigned = reaction;
    for (const LogicReactionInfo* r : {&copy, &assigned}) {
        EXPECT_EQ(r->getTime(), 1234567890123);
        EXPECT_EQ(r->toString(), "a,b = c,d");
        EXPECT_TRUE(r->getResults().isMarked("d"));
        EXPECT_FALSE(r->getResults().isMarked("c"));
    }
    EXPECT_EQ(TimeHolder().toString(), "");
    EXPECT_EQ(LogicReactionInfo::fromSources(ab).getTime(), 0);
}
