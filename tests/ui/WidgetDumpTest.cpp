/*
 * Pins the exact text of the widget and scaler dumps: number format, indentation, escaping and
 * which fields appear.
 */
#include "UiTestSupport.h"

#include "ui/WidgetDump.h"

#include <gtest/gtest.h>

TEST(WidgetDump, NumbersAndLines)
{
    // Numbers keep at most three decimals without trailing zeros and never use an exponent. A
    // value that rounds to zero loses its sign, so -0.0001 prints as 0.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"}, {-0.0f, "0"}, {1363.2f, "1363.2"}, {-169.2f, "-169.2"}, {0.83333f, "0.833"},
                 {25.5f, "25.5"}, {-0.0001f, "0"}, {1e6f, "1000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(dumpNumber(c.value), c.text) << c.value;

    UiEnvironment env;
    Widget root;
    root.loadXmlFile("test/attributes.xml");
    root.findChild("debug", false)->setName("say \"hi\"");
    std::string out;
    // Each level indents by two spaces: root at depth 1 has two, its children four, a grandchild
    // six.
    dumpWidgetTree(root, 1, out);
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "  Widget name=\"root\" frame=0,0,100,100 visible=1 alpha=255 z=0");
    EXPECT_NE(out.find("\n    Widget name=\"truthy\" frame=0,0,0,0 visible=0 alpha=255 z=100\n"), std::string::npos);
    EXPECT_NE(out.find("name=\"say \\\"hi\\\"\""), std::string::npos);
    // Scale, rotation and pivot are written here but absent from the lines above and below, which
    // end after z or clip.
    EXPECT_NE(out.find("name=\"odd\" frame=0,0,0,0 visible=1 alpha=255 z=100 scale=2,2 rot=90 pivot=0,0\n"), std::string::npos);
    EXPECT_NE(out.find("name=\"coloured\" frame=0,0,10,10 visible=1 alpha=128 z=100\n"), std::string::npos);
    EXPECT_NE(out.find("name=\"clips\" frame=0,0,0,0 visible=1 alpha=255 z=100 clip=1\n"), std::string::npos);
    EXPECT_NE(out.find("\n      Widget name=\"rect\" frame=0,0,0,0 visible=1 alpha=255 z=100 clip=3\n"), std::string::npos);

    ScreenScaler::instance().setDesignSize(1024, 768);
    ScreenScaler::instance().setWindowSize(1136, 640);
    EXPECT_EQ(dumpScalerLine(), "scaler design=1024x768 window=1136x640 pixel_scale=1 fit=0.833 offset=141,0");
}
