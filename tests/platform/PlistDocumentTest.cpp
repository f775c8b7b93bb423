/*
 * Checks a property-list reader and writer through the tree of PlistValue nodes under
 * document.root(). The parsing tests feed it a fixture file, malformed texts and random bytes,
 * then look at the kinds and values in the tree. The writing test goes the other way: it builds a
 * tree in memory, turns it into XML and parses that again. Even after unusable input the root is
 * expected to be a dictionary, so a caller can look up keys without testing its kind first.
 */
#include "platform/host/PlistDocument.h"

#include <gtest/gtest.h>

#include <random>

#include "support/BuildPaths.h"
#include "support/TempDir.h"

TEST(PlistDocumentTest, ReadsTextsFlagsIntegersAndNestedDictionaries)
{
    PlistDocument document;
    ASSERT_TRUE(document.parse(TempDir::read(BuildPaths::fixturesDir() + "/platform/Info.plist")));
    const PlistValue& root = document.root();
    EXPECT_EQ(root.find("CFBundleShortVersionString")->asText(), "2.4.1");
    EXPECT_EQ(root.find("VTGameID")->asText(), "ZembleOrin"); // the first of two entries
    EXPECT_EQ(root.find("VTGameAppID")->kind(), PlistValue::Kind::Integer);
    EXPECT_EQ(root.find("VTGameAppID")->asInteger(), 512);
    // Scalars also read as text: the integer 512 gives "512", and the false flag below gives "0".
    EXPECT_EQ(root.find("VTGameAppID")->asText(), "512");
    EXPECT_FALSE(root.find("Achievement_Sharing_Ready")->asBool());
    EXPECT_EQ(root.find("Achievement_Sharing_Ready")->asText(), "0");
    EXPECT_EQ(root.find("CFBundleIcons")->find("CFBundlePrimaryIcon")->find("CFBundleIconName")->asText(), "AppIcon");
    EXPECT_EQ(root.find("UISupportedInterfaceOrientations"), nullptr); // arrays are not kept
    EXPECT_EQ(root.find("Missing"), nullptr);
}

TEST(PlistDocumentTest, TextFlagRule)
{
    struct Case {
        const char* text;
        bool flag;
    };
    // These cases fit one rule: leading blanks are skipped and the first character left decides. A
    // y or t in either case, or a digit from 1 to 9, means true. So "9x" is true, while "-1" fails
    // on its sign and "on" on its o.
    for (const Case& c : {Case{"YES", true}, Case{"yes", true}, Case{" \tTrue", true}, Case{"t", true},
                          Case{"1", true}, Case{"9x", true}, Case{"0", false}, Case{"NO", false},
                          Case{"false", false}, Case{"", false}, Case{"  ", false}, Case{"-1", false},
                          Case{"on", false}}) {
        EXPECT_EQ(PlistValue::string(c.text).asBool(), c.flag) << '"' << c.text << '"';
    }
    // Integers do not go through the text rule: -3 is true because it is not zero, though the text
    // "-1" is false.
    EXPECT_TRUE(PlistValue::integer(-3).asBool());
    EXPECT_FALSE(PlistValue::integer(0).asBool());
    EXPECT_FALSE(PlistValue().asBool());
    EXPECT_EQ(PlistValue().asText(), "");
}

TEST(PlistDocumentTest, RefusesWhatIsNotAPropertyList)
{
    // The last text is properly closed but has no usable entry: 12x is not a whole number, the
    // twenty nines do not fit in 64 bits, and the key "last" has no value.
    const char* texts[] = {
        "",
        "key value",
        "<plist><array/></plist>",
        "<plist/>",
        "<plist><dict><key>a</key><string>x</string></dict>",       // unclosed
        "<plist><dict><key>n</key><integer>12x</integer><key>m</key><integer>99999999999999999999</integer>"
        "<key>last</key></dict></plist>",
    };
    for (const char* text : texts) {
        PlistDocument document;
        // What matters is the tree left behind, not the result of parse: the unclosed text must
        // not leave its entry "a" in the root.
        document.parse(text);
        EXPECT_EQ(document.root().kind(), PlistValue::Kind::Dict) << text;
        EXPECT_TRUE(document.root().entries().empty()) << text;
    }

    // The fixed seed gives the same byte strings on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(random() % 600), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        // Odd rounds put a valid opening in front of the noise, so the bytes arrive where a value
        // is due after a key instead of at the start of the text.
        if (round % 2)
            bytes = "<plist><dict><key>k</key>" + bytes;
        PlistDocument document;
        document.parse(bytes);
        EXPECT_EQ(document.root().kind(), PlistValue::Kind::Dict);
    }
}

TEST(PlistDocumentTest, WrittenTextReadsBackTheSameTree)
{
    PlistDocument document;
    PlistValue& root = document.root();
    root.set("options_language", PlistValue::string("EN"));
    root.set("empty", PlistValue::string(""));
    // Holds the five characters with predefined XML entities, so the trees compare equal only if
    // writing and reading treat them alike.
    root.set("markup", PlistValue::string("a<b & \"c\" 'd' >e"));
    root.set("flag_on", PlistValue::boolean(true));
    root.set("flag_off", PlistValue::boolean(false));
    root.set("count", PlistValue::integer(-42));
    PlistValue nested = PlistValue::dictionary();
    nested.set("inner", PlistValue::string("deep"));
    // Added once "inner" is in place, so the test does not depend on whether set copies its
    // argument.
    root.set("nested", nested);

    std::string xml = document.toXml();
    EXPECT_NE(xml.find("<plist version=\"1.0\">\n\t<dict>\n\t\t<key>"), std::string::npos) << xml;

    PlistDocument again;
    ASSERT_TRUE(again.parse(xml)) << xml;
    EXPECT_TRUE(again.root() == document.root()) << xml;
}
