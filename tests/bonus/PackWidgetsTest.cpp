// The pack widget over a fixture layout: which of its layouts shows what for
// packs of one good, of several, empty, with a text, of the daily look; the
// commodity widget's amount child for the light goods and its icon references.
#include "BonusTestSupport.h"

#include "bonus/BonusPackWidget.h"
#include "bonus/CommodityWidget.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tinyxml.h>

using namespace bonustest;

namespace {

// Fills pack and commodity widgets built from small XML layouts and compares what each part shows.
// The layout helpers produce the XML, build() loads it into a widget, pack() makes the goods, and
// state() flattens the visibility and content of chosen parts into one string that a test can
// compare whole. The goods come from the environment, which SetUp loads before a test looks one
// up. Further tests use a CommodityWidget directly, to follow its amount label and its references
// to icon images.
std::string goodWidget(const std::string& name, const std::string& attributes = std::string())
{
    return "<CommodityWidget name=\"" + name + "\" " + attributes +
           "><Image name=\"img\"/><Text name=\"amount\"/></CommodityWidget>";
}

// `smallMana` is the small layout's "mana": a commodity widget or a Text.
std::string packLayout(const std::string& smallMana)
{
    // The daily part and c1 to c3 start hidden and sit directly under the root, so the daily test
    // also proves that filling them makes them visible. The small and big layouts start visible,
    // so a part reported as hidden was hidden by the fill or by the test itself.
    return "<BonusPackWidget name=\"w\"><Widget name=\"small\">" + smallMana + goodWidget("bonus") +
           "</Widget><Widget name=\"big\"><Text name=\"mana\"/>" + goodWidget("bonus1") + goodWidget("bonus2") +
           "</Widget><Widget name=\"daily\" visible=\"0\"/>" + goodWidget("c1", "visible=\"0\"") +
           goodWidget("c2", "visible=\"0\"") + goodWidget("c3", "visible=\"0\"") + "</BonusPackWidget>";
}

class PackWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { env.loadGoods(); }

    // The document is gone once this returns, while the tests go on using the widget.
    std::unique_ptr<Widget> build(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto widget = std::make_unique<BonusPackWidget>();
        widget->loadFromXml("", document.RootElement());
        return widget;
    }

    // The items keep the order given, which decides the slot a good lands in. They hold pointers
    // to the environment's goods, so a pack must not outlive env.
    BonusPack pack(std::vector<std::pair<std::string, int64_t>> items, const std::string& text = std::string())
    {
        BonusPack made;
        for (const auto& [name, amount] : items)
            made.items.push_back(BonusPackItem{&env.good(name), amount, true});
        made.text = text;
        return made;
    }

    // The widget ("W" shown, "w" hidden), then each part: its content (a
    // Text's 'text', a good "NAME:AMOUNT", "+" for none), after "-" when hidden.
    static std::string state(Widget& w, std::initializer_list<const char*> paths)
    {
        std::string out = w.isVisible() ? "W" : "w";
        for (const char* path : paths) {
            // The walk starts at the root and takes one path segment per turn: "small/mana" finds
            // small, then mana inside it. The lookup is not recursive, so a part of the same name
            // deeper in the tree cannot answer by mistake.
            Widget* found = &w;
            std::string rest = path;
            while (found != nullptr && !rest.empty()) {
                size_t slash = rest.find('/');
                found = found->findChild(rest.substr(0, slash), false);
                rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
            }
            // A part that is not found keeps "?" and counts as hidden, which gives "-?". That
            // differs from a label whose text is a question mark, which comes out in quotes.
            std::string content = "?";
            if (auto* label = dynamic_cast<Label*>(found))
                content = "'" + label->getText() + "'";
            else if (auto* good = dynamic_cast<CommodityWidget*>(found))
                content = good->getCommodity() != nullptr
                              ? good->getCommodity()->getName() + ":" + std::to_string(good->getAmount())
                              : std::string();
            else if (found != nullptr)
                content.clear();
            // This is the part's own flag, not whether it can be seen on screen: in the case of
            // several goods with a text, small is hidden while small/mana still reads as shown.
            bool shown = found != nullptr && found->isVisible();
            out += " " + (shown ? (content.empty() ? std::string("+") : content) : "-" + content);
        }
        return out;
    }
    static std::string packState(Widget& w)
    {
        // This order is the column order of the expected strings in the case table below.
        return state(w, {"small", "small/mana", "small/bonus", "big", "big/mana", "big/bonus1", "big/bonus2"});
    }

    BonusEnvironment env;
};

} // namespace

TEST_F(PackWidgetsTest, ShowsEachKindOfPackInItsLayout)
{
    const std::string manaGood = goodWidget("mana");
    const std::string manaText = "<Text name=\"mana\"/>";
    struct Case {
        const char* what;
        std::string smallMana;
        std::vector<std::pair<std::string, int64_t>> items;
        std::string text;
        bool noPack;
        bool hideWhenEmpty;
        const char* hiddenBefore; // a part hidden before the fill
        const char* expected;
    };
    // Some rows show choices that are easy to miss. A text makes a hidden small/mana visible
    // again, but big/mana stays hidden although it receives the text. With mana and two more
    // goods, bonus1 is hidden, bonus2 takes hint1, and hint2 appears nowhere. Without a pack only
    // the widget itself is hidden, and its parts stay as the layout left them.
    const Case cases[] = {
        {"50 mana", manaGood, {{"mana", 50}}, "", false, false, nullptr, "W + mana:50 - - '' + +"},
        {"50 mana, a Text", manaText, {{"mana", 50}}, "", false, false, nullptr, "W + '+50' - - '' + +"},
        {"mana -1", manaText, {{"mana", -1}}, "", false, false, nullptr, "W + '?' - - '' + +"},
        {"one good with a text", manaText, {{"hint1", 2}}, "Free!", false, false, "small/mana",
         "W + 'Free!' - - '' + +"},
        {"several goods with a text", manaText, {{"hint1", 2}, {"hint2", 1}}, "Free!", false, false, "big/mana",
         "W - '' + + -'Free!' + +"},
        {"a good alone", manaGood, {{"hint1", 2}}, "", false, false, nullptr, "W + - hint1:2 - '' + +"},
        {"mana and two more", manaGood, {{"mana", 40}, {"hint1", 2}, {"hint2", 1}}, "", false, false, nullptr,
         "W - + + + '+40' - hint1:2"},
        {"two goods without mana", manaGood, {{"hint1", 2}, {"hint2", 1}}, "", false, false, nullptr,
         "W - + + + -'' hint1:2 hint2:1"},
        {"empty, kept shown", manaGood, {}, "", false, false, nullptr, "W + - - - '' + +"},
        {"no pack, hidden", manaGood, {}, "", true, true, nullptr, "w + + + + '' + +"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh widget, because visibility and texts left by an earlier fill
        // would show up in the next result.
        std::unique_ptr<Widget> w = build(packLayout(c.smallMana));
        if (c.hiddenBefore != nullptr) {
            std::string path = c.hiddenBefore;
            // The path is split at its first slash and must name a parent and a child that the
            // layout contains.
            w->findChild(path.substr(0, path.find('/')), false)
                ->findChild(path.substr(path.find('/') + 1), false)
                ->setVisible(false);
        }
        BonusPack shown = pack(c.items, c.text);
        // A null pack and an empty one are separate inputs: the empty pack hides the parts of the
        // small layout, the null one does not.
        BonusPackWidget::showBonusPack(w.get(), c.noPack ? nullptr : &shown, c.hideWhenEmpty);
        EXPECT_EQ(packState(*w), c.expected) << c.what;
    }
}

TEST_F(PackWidgetsTest, DailyLookFillsThreeGoodsAndHidesNothing)
{
    std::unique_ptr<Widget> w = build(packLayout(goodWidget("mana")));
    // Four goods meet three slots: mana, hint1 and hint2 fill c1 to c3, and gray is left out.
    BonusPack four = pack({{"mana", 5}, {"hint1", 1}, {"hint2", 2}, {"gray", 24}});
    BonusPackWidget::showDailyBonusPack(w.get(), &four);
    EXPECT_EQ(state(*w, {"daily", "c1", "c2", "c3"}), "W + mana:5 hint1:1 hint2:2");
    BonusPack one = pack({{"hint2", 7}});
    BonusPackWidget::showDailyBonusPack(w.get(), &one);
    // The same widget is filled again on purpose. One good replaces c1 only, and c2 and c3 keep
    // the goods of the previous fill.
    EXPECT_EQ(state(*w, {"daily", "c1", "c2", "c3"}), "W + hint2:7 hint1:1 hint2:2");
    BonusPackWidget::showDailyBonusPack(w.get(), nullptr);
    EXPECT_EQ(state(*w, {"daily", "c1", "c2", "c3"}), "W + hint2:7 hint1:1 hint2:2");
}

TEST_F(PackWidgetsTest, LightGoodsWriteOnlyADirectAmount)
{
    TiXmlDocument document;
    document.Parse("<CommodityWidget><Widget name=\"inner\"><Text name=\"amount\" text=\"old\"/></Widget>"
                   "</CommodityWidget>");
    CommodityWidget widget;
    widget.loadFromXml("", document.RootElement());
    // The label lies one level down, inside inner, so only a recursive search finds it.
    auto* nested = widget.findChildAs<Label>("amount", true);
    ASSERT_NE(nested, nullptr);
    widget.setCommodity(&env.good("light2"), 3);
    // For light2 the nested label is left alone, while mana, set next, reaches it and writes 3.
    EXPECT_EQ(nested->getText(), "old");
    widget.setCommodity(&env.good("mana"), 3);
    EXPECT_EQ(nested->getText(), "3");
}

TEST_F(PackWidgetsTest, RefillingAShownWidgetKeepsOneIconReference)
{
    TiXmlDocument document;
    document.Parse(goodWidget("g").c_str());
    CommodityWidget widget;
    widget.loadFromXml("", document.RootElement());
    // The counts are taken before the widget appears, so the checks below measure only what the
    // widget adds.
    const unsigned mana = env.references("icons/mana.png");
    const unsigned hint = env.references("icons/hint1.png");
    widget.willAppear();
    widget.setCommodity(&env.good("mana"), 1);
    widget.setCommodity(&env.good("hint1"), 2);
    widget.setCommodity(&env.good("mana"), 3);
    // After mana, hint1 and mana again, one reference is left on the mana icon and none on the
    // other: each change of good gives back the icon it replaces.
    EXPECT_EQ(env.references("icons/mana.png"), mana + 1);
    EXPECT_EQ(env.references("icons/hint1.png"), hint);
    widget.willDisappear();
    widget.didDisappear();
    EXPECT_EQ(env.references("icons/mana.png"), mana);
    EXPECT_EQ(env.references("icons/hint1.png"), hint);
    // Disappearing drops the good together with its icon, but the last amount stays.
    EXPECT_EQ(widget.getCommodity(), nullptr);
    EXPECT_EQ(widget.getAmount(), 3);
}
