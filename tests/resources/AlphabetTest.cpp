/*
 * Tests the two parts of a language's alphabet file: the letters that are replaced before
 * comparing, and the order in which texts are sorted. Each test writes a small XML file to a
 * temporary folder, loads it and compares the results, with attention to broken UTF-8. The last
 * test joins both parts through Localization, which supplies the texts behind the keys.
 */
#include "core/Device.h"
#include "resources/AlphabetLetters.h"
#include "resources/AlphabetOrder.h"
#include "resources/Localization.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class AlphabetTest : public ::testing::Test {
protected:
    void SetUp() override { Device::setInstance(new NullDevice); }
    void TearDown() override
    {
        // One test installs a Localization that is a local of its body, so the pointer must not
        // stay set for the next test.
        Localization::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // The attributes are placed directly after the element name, so a non-empty text must begin
    // with a space.
    std::string alphabet(const std::string& attributes, const std::string& body)
    {
        return dir.write("alphabet.xml", "<Alphabet" + attributes + ">" + body + "</Alphabet>");
    }

    TempDir dir;
};

} // namespace

TEST_F(AlphabetTest, LetterConversion)
{
    AlphabetLetters letters;
    // The sharp s is listed twice and the later entry wins, so "Fuß" becomes "FuSS". One letter
    // may turn into several. Of the four elements three are counted.
    letters.load(alphabet("", "<Letter name=\"Ё\">Е</Letter><Letter name=\"ß\">ss</Letter>"
                              "<Letter name=\"ß\">SS</Letter><Letter>nameless</Letter>"));
    struct Case { std::string in, want; };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"Ёлка", "Елка"},
        {"Fuß", "FuSS"},
        {"a\xD0", "a\xD0"},          // cut short at the end: kept byte for byte
        {"\xFF\xE2\x82", "\xFF\xE2\x82"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(letters.convert(c.in), c.want) << c.in;
    EXPECT_EQ(letters.size(), 3u);

    letters.load(dir.file("missing.xml"));
    // A missing file leaves an empty table: the letters loaded earlier are dropped, not kept.
    EXPECT_EQ(letters.size(), 0u);
}

TEST_F(AlphabetTest, ConvertReadsNothingPastAHeapBufferEnd)
{
    AlphabetLetters letters;
    // An exact-size copy: AddressSanitizer catches any read past the lead byte.
    std::unique_ptr<char[]> bytes(new char[2]);
    // The byte F0 announces a sequence of four, but the text ends right there, so the converter
    // has to check the remaining length before it reads on.
    std::memcpy(bytes.get(), "b\xF0", 2);
    EXPECT_EQ(letters.convert(std::string(bytes.get(), 2)), std::string("b\xF0", 2));
}

TEST_F(AlphabetTest, LexicalFlagAndSortKeys)
{
    struct Case { std::string attributes; bool lexical; };
    // The flag is on when the attribute is absent or exactly "true"; the comparison is
    // case-sensitive, and any other value listed here turns it off.
    const Case cases[] = {
        {"", true},
        {" lexical_order=\"true\"", true},
        {" lexical_order=\"True\"", false},
        {" lexical_order=\"1\"", false},
        {" lexical_order=\"false\"", false},
    };
    for (const Case& c : cases) {
        AlphabetOrder order;
        order.load(alphabet(c.attributes, ""));
        EXPECT_EQ(order.isLexical(), c.lexical) << c.attributes;
    }

    AlphabetOrder order;
    order.load(alphabet(" lexical_order=\"no\"", ""));
    order.load(dir.write("other.xml", "<Other/>"));
    EXPECT_FALSE(order.isLexical()) << "without an Alphabet element the flag stays";
    // In non-lexical mode the key is the whole text; after the reset it is the first character,
    // which for this word takes two bytes.
    EXPECT_EQ(order.sortKey("Жук"), "Жук");
    order.reset();
    EXPECT_TRUE(order.isLexical());
    EXPECT_EQ(order.sortKey("Жук"), "Ж");
    EXPECT_EQ(order.sortKey(""), "");
    // A lead byte without its followers is returned as it stands.
    EXPECT_EQ(order.sortKey("\xE2"), "\xE2");
}

TEST_F(AlphabetTest, ListedKeysComeFirstInFileOrder)
{
    AlphabetOrder order;
    order.load(alphabet("", "<SortOrder>B</SortOrder><SortOrder>A</SortOrder><SortOrder>Z</SortOrder>"
                            "<SortOrder>B</SortOrder>"));
    // Ranks count from 0 in file order: B 0, A 1, Z 2, and then B again at 3.
    EXPECT_EQ(order.rankOf("B"), 3) << "a key listed twice keeps the later rank";
    EXPECT_EQ(order.rankOf("A"), 1);

    // Loading again gives B rank 0, ahead of A at 1.
    order.load(alphabet("", "<SortOrder>B</SortOrder><SortOrder>A</SortOrder>"));
    std::vector<std::string> names = {"Cat", "Ant", "Bee", "Apple", "Ball", "Dog"};
    // Names with the same listed letter are equivalent, so the stable sort keeps Bee before Ball
    // as they came in. Cat and Dog have no listed letter and follow in byte order.
    std::stable_sort(names.begin(), names.end(),
                     [&order](const std::string& a, const std::string& b) { return order.less(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"Bee", "Ball", "Ant", "Apple", "Cat", "Dog"}));
    EXPECT_FALSE(order.less("Ant", "Apple"));
    EXPECT_FALSE(order.less("Apple", "Ant")) << "same listed letter: equivalent";

    // Whole texts in non-lexical mode.
    order.load(alphabet(" lexical_order=\"false\"", "<SortOrder>Zebra</SortOrder>"));
    // Now the whole word has to be listed: Zebra has a rank and goes first, while Zebu has none
    // and is compared with Ant byte by byte.
    EXPECT_TRUE(order.less("Zebra", "Ant"));
    EXPECT_TRUE(order.less("Ant", "Zebu"));
    EXPECT_TRUE(order.less("Zeb", "Zebu")) << "byte order: shorter first";
}

TEST_F(AlphabetTest, LessByKeysUsesLocalisedConvertedTexts)
{
    AlphabetOrder order;
    order.load(alphabet("", "<SortOrder>B</SortOrder><SortOrder>A</SortOrder>"));
    EXPECT_TRUE(order.less("B", "A"));
    EXPECT_TRUE(order.lessByKeys("B_KEY", "A_KEY")) << "no localisation: the keys themselves";
    EXPECT_FALSE(order.lessByKeys("A_KEY", "B_KEY"));

    dir.write("loc/EN/interface.xml",
              "<Localization><String name=\"A_KEY\">Ärger</String><String name=\"B_KEY\">Zorn</String>"
              "</Localization>");
    // Without this replacement neither text would have a listed letter, and Zorn would come first,
    // as the first byte of Ä is greater than Z.
    dir.write("loc/EN/alphabet.xml", "<Alphabet><Letter name=\"Ä\">B</Letter></Alphabet>");
    Localization localization(dir.file("loc"), "EN");
    Localization::setInstance(&localization);
    localization.setLanguage("EN", nullptr);
    // "Ärger" converts to "Brger", which is listed and comes before "Zorn".
    EXPECT_TRUE(order.lessByKeys("A_KEY", "B_KEY"));
    EXPECT_FALSE(order.lessByKeys("B_KEY", "A_KEY"));
}
