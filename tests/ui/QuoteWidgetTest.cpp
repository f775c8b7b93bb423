/*
 * Tests the panel that shows a text and its author after a reaction: which entry it picks, how it
 * places and fades the two labels, and that the sample bundle has a quote for each result. The
 * fixture writes small quote and message files, loads them into a manager and gives that to the
 * application, where the widget finds it. A test then loads a layout, which also makes it appear,
 * calls show with the sources and results, and moves time on with step. The last test needs no
 * widget and reads the bundle's own files.
 */
#include "CounterTestSupport.h"
#include "support/BuildPaths.h"

#include "core/Json.h"
#include "resources/QuoteManager.h"
#include "ui/Label.h"
#include "ui/QuoteWidget.h"
#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <tinyxml.h>

namespace {

class QuoteTest : public ::testing::Test {
protected:
    QuoteTest()
    {
        // A quote row is result, text, author. A message row starts with the two sources, then the
        // text and a last field that is shown in the author's label.
        counters.env.dir().write("quotes.txt", "Steam,\"Hot mist\",Anon\n");
        counters.env.dir().write("messages.txt", "Fire,Water,\"Pair message\",extra\n"
                                                 "Air,Air,\"A rather long message\",x\n");
        auto quotes = std::make_unique<QuoteManager>();
        quotes->loadQuotes(counters.env.dir().file("quotes.txt"), nullptr, false);
        quotes->loadMessages(counters.env.dir().file("messages.txt"), nullptr, false);
        counters.env.application().setQuoteManager(std::move(quotes));
        // Labels without a width fit their text within the design width.
        ScreenScaler::instance().setDesignSize(1024, 768);
    }

    // The container's height decides which font the text gets, so tests vary it. The screen has
    // already appeared when this returns.
    QuoteWidget& load(float containerHeight = 100, const char* texts = kTexts)
    {
        counters.load(root, "<Widget><Quote name=\"quote\" width=\"400\" height=\"200\">"
                            "<Widget name=\"quote_container\" width=\"400\" height=\"" +
                                std::to_string(static_cast<int>(containerHeight)) + "\"/>" + texts +
                                "</Quote></Widget>");
        root.willAppear();
        return *dynamic_cast<QuoteWidget*>(root.findChild("quote", false));
    }
    // The sources are a JSON array as text, pasted into the record unchanged. They select a
    // message; the results are the fallback for a quote.
    void show(QuoteWidget& quote, const char* sources, std::set<std::string> results = {"Steam"})
    {
        Json record(std::string("{\"sources\":") + sources + "}");
        quote.setSources(record, results);
    }
    Label& label(const char* name) { return *dynamic_cast<Label*>(root.findChild(name, true)); }
    void step(double seconds)
    {
        // Runs in frames of 10 ms. Rounding matters because callers pass differences of decimals:
        // 0.6 - 0.5 is slightly below 0.1, and cutting it off would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i)
            root.update(JTime::fromMilliseconds(10));
    }

    static constexpr const char* kTexts = "<Text name=\"quote_text\" x=\"50\" y=\"7\" font=\"font\"/>"
                                          "<Text name=\"quote_author\" x=\"60\" y=\"9\" font=\"font\"/>";
    CounterEnvironment counters;
    Widget root;
};

TEST_F(QuoteTest, ThePairsMessageInEitherOrderElseAQuoteOfAResult)
{
    QuoteWidget& quote = load();
    for (const char* sources : {"[\"Fire\",\"Water\"]", "[\"Water\",\"Fire\"]"}) {
        show(quote, sources);
        EXPECT_EQ(label("quote_text").getText(), "Pair message") << sources;
        EXPECT_EQ(label("quote_author").getText(), "extra") << sources;
        // The key keeps the order the sources were given in, even where the message is stored the
        // other way round.
        EXPECT_EQ(quote.getSourceKeys(), std::vector<std::string>{std::string(sources) == "[\"Fire\",\"Water\"]"
                                                                     ? "FireWater"
                                                                     : "WaterFire"});
    }
    // No message exists for this pair, so the quote of the result "Steam" is taken.
    show(quote, "[\"Earth\",\"Fire\"]");
    EXPECT_EQ(label("quote_text").getText(), "Hot mist");
    EXPECT_EQ(label("quote_author").getText(), "Anon");
    // Nothing for the pair or the results: both empty.
    show(quote, "[]", {"Nothing"});
    EXPECT_EQ(label("quote_text").getText(), "");
    EXPECT_EQ(label("quote_author").getText(), "");
}

TEST_F(QuoteTest, TheBlockIsCentredWithSharedWidthAndCentres)
{
    QuoteWidget& quote = load(100);
    show(quote, "[\"Fire\",\"Water\"]");
    // "Pair message": 120 × 40 in "medium"; "extra": 50 × 20; block 40 + 1.5 × 20.
    EXPECT_EQ(label("quote_text").getFontName(), "medium");
    EXPECT_EQ(quote.getBlockHeight(), 70);
    // The block of 70 is centred in 100, so it starts at 15. The author follows at 15 + 40 + half
    // its own height of 20 = 65. Its centre stays at 60 + 25 = 85 while its width grows to the
    // text's 120, which moves x to 25.
    EXPECT_EQ(label("quote_text").getFrame(), ofRectangle(50, 15, 120, 40));
    EXPECT_EQ(label("quote_author").getFrame(), ofRectangle(25, 65, 120, 20));
}

TEST_F(QuoteTest, ATallTextTakesTheSmallerFont)
{
    // The block of 70 does not fit into 60. In the smaller font the text is 20 high, so the block
    // is 20 + 30 = 50, the top is (60 - 50) / 2 = 5 and the author sits at 5 + 20 + 10 = 35.
    QuoteWidget& quote = load(60);
    show(quote, "[\"Fire\",\"Water\"]");
    EXPECT_EQ(label("quote_text").getFontName(), "font");
    EXPECT_EQ(quote.getBlockHeight(), 50);
    EXPECT_EQ(label("quote_text").getFrame().y, 5);
    EXPECT_EQ(label("quote_author").getFrame().y, 35);
}

TEST_F(QuoteTest, BothLabelsFadeInOneAfterTheOtherAndSway)
{
    QuoteWidget& quote = load();
    show(quote, "[\"Fire\",\"Water\"]");
    float placedX = label("quote_text").getFrame().x;
    EXPECT_EQ(label("quote_text").getAlpha(), 0.0f);
    EXPECT_EQ(label("quote_author").getAlpha(), 0.0f);
    double now = 0;
    // Takes absolute times, so the checks below read as a timeline. The text fades between 0.5 and
    // 1.0; the author starts after 0.6 and is done by 1.1.
    auto advanceTo = [&](double t) {
        step(t - now);
        now = t;
    };
    advanceTo(0.5);
    EXPECT_EQ(label("quote_text").getAlpha(), 0.0f);
    advanceTo(0.6);
    EXPECT_GT(label("quote_text").getAlpha(), 0.0f);
    EXPECT_LT(label("quote_text").getAlpha(), 1.0f);
    EXPECT_EQ(label("quote_author").getAlpha(), 0.0f);
    advanceTo(0.8);
    EXPECT_GT(label("quote_author").getAlpha(), 0.0f);
    advanceTo(1.0);
    EXPECT_EQ(label("quote_text").getAlpha(), 1.0f);
    EXPECT_LT(label("quote_author").getAlpha(), 1.0f);
    advanceTo(1.1);
    EXPECT_EQ(label("quote_author").getAlpha(), 1.0f);
    float least = placedX;
    float most = placedX;
    // Watches 15 seconds in steps of 0.1 and keeps the extremes. The sway reaches at most 15 to
    // either side; the extra 0.01 is for rounding.
    for (int i = 0; i < 150; ++i) {
        advanceTo(now + 0.1);
        least = std::min(least, label("quote_text").getFrame().x);
        most = std::max(most, label("quote_text").getFrame().x);
    }
    EXPECT_LT(least, placedX - 10); // it sways, leftwards first
    EXPECT_GE(least, placedX - 15.01f);
    EXPECT_LE(most, placedX + 15.01f);
    // The tree dump shows both ends of the sway, wherever it is now.
    std::string dump;
    dumpWidgetTree(root, 0, dump);
    const float y = label("quote_text").getFrame().y;
    EXPECT_NE(dump.find("name=\"quote_text\" frame=" + dumpNumber(label("quote_text").getFrame().x) + ","),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(" motion=" + dumpNumber(placedX - 15) + "," + dumpNumber(y) + "," + dumpNumber(placedX + 15) +
                        "," + dumpNumber(y)),
              std::string::npos)
        << dump;

    // Hiding the screen leaves the quote as it is.
    root.willDisappear();
    EXPECT_EQ(label("quote_text").getText(), "Pair message");
}

TEST_F(QuoteTest, WithoutItsLabelsItStaysEmpty)
{
    QuoteWidget& quote = load(100, "<Text name=\"quote_author\" font=\"font\" text=\"LAID_OUT\"/>");
    show(quote, "[\"Fire\",\"Water\"]");
    // With no label for the text no entry is chosen at all, so the author's label keeps what the
    // layout gave it.
    EXPECT_TRUE(quote.getCurrentEntry().isEmpty());
    EXPECT_EQ(label("quote_author").getText(), "LAID_OUT");
    step(2);

    // Unknown fonts and no container: the texts are still shown.
    root.removeAllChildren();
    counters.load(root, "<Widget><Quote name=\"quote\"><Text name=\"quote_text\" font=\"none\"/>"
                        "<Text name=\"quote_author\"/></Quote></Widget>");
    auto& bare = *dynamic_cast<QuoteWidget*>(root.findChild("quote", false));
    show(bare, "[\"Water\",\"Fire\"]");
    EXPECT_EQ(label("quote_text").getText(), "Pair message");
    step(2);
}

} // namespace

// Every element the first package's reactions make has a quote in each
// language of the sample bundle, so the reaction result screen never shows an
// empty panel there.
TEST(SampleQuotes, EveryResultOfTheFirstPackageHasAQuote)
{
    UiEnvironment env; // the files are read through the device
    TiXmlDocument reactions;
    // Stops here on failure, since RootElement below would be null.
    ASSERT_TRUE(reactions.LoadFile((BuildPaths::bundleDir() + "/data/main_game_1/reactions.xml")));
    std::set<std::string> results;
    for (const TiXmlElement* reaction = reactions.RootElement()->FirstChildElement("Reaction"); reaction != nullptr;
         reaction = reaction->NextSiblingElement("Reaction")) {
        // A reaction may have fewer than three results, so a missing attribute is skipped. The set
        // folds results that several reactions share.
        for (const char* key : {"r0", "r1", "r2"})
            if (const char* result = reaction->Attribute(key))
                results.insert(result);
    }
    // Guards against an empty pass: with no results collected, the loop below would check nothing.
    ASSERT_GT(results.size(), 10u);
    for (const char* language : {"EN", "RU"}) {
        // A new manager per language, so an entry of the first cannot hide a gap in the second.
        QuoteManager quotes;
        std::string folder = std::string((BuildPaths::bundleDir() + "/localization/")) + language;
        quotes.loadQuotes(folder + "/quotes.txt", nullptr, false);
        quotes.loadMessages(folder + "/messages.txt", nullptr, false);
        for (const std::string& result : results)
            EXPECT_FALSE(quotes.getEntries(result).empty()) << language << " " << result;
        // Messages are filed under the joined names of their two sources.
        EXPECT_EQ(quotes.getEntries("WaterFire").size(), 1u) << language;
    }
}
