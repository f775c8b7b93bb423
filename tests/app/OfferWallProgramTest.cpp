// The house offer wall as a player opens it: the shop's free bonuses, the
// first offer wall's "Offers" button, the wall over the game.
#include "ProgramSupport.h"
#include "platform/host/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct WallRect {
    float x = 0, y = 0, w = 0, h = 0;
};

WallRect parseWallRect(const std::string& text)
{
    WallRect r;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// The centre on the screen of the first free bonus row's button, as the
// shop shows it: the row's and the button's frames, moved by the scroll
// view's place and its content's offset.
bool firstBonusButton(const std::string& dump, Point& centre)
{
    const std::vector<std::string> all = lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].find("Widget name=\"free0\"") == std::string::npos)
            continue;
        const WallRect row = parseWallRect(dumpField(all[i], "frame"));
        const WallRect button = parseWallRect(dumpField(childWidgetLine(dump, "free0", "btn"), "frame"));
        const WallRect content = parseWallRect(dumpField(widgetLine(dump, "scroll_field"), "content"));
        float x = row.x + content.x + button.x + button.w / 2, y = row.y + content.y + button.y + button.h / 2;
        addAncestorOrigins(all, i, x, y);
        centre = Point{x, y};
        return button.w > 0;
    }
    return false;
}

// runOnFreshDocuments in the player's language ("EN" or "RU").
ProgramRun runInLanguage(const TempDir& dir, const std::string& profile, const std::string& language,
                         const std::string& script)
{
    std::filesystem::remove_all(dir.file("D"));
    quietBonuses(dir.file("D"));
    dir.write("s.txt", script + "quit\n");
    return runProgram(dir,
                      "--headless --profile " + profile + " --fixed-step 20 --documents " + dir.file("D") +
                          " --trace " + dir.file("D/t.txt") + " --script " + dir.file("s.txt"),
                      language == "RU" ? "LC_ALL=ru_RU.UTF-8 " : "LC_ALL=en_US.UTF-8 ");
}

} // namespace

// Each "Complete" button of the wall carries its caption in its middle: in the
// screenshot the caption's ink keeps at least 4 units from every edge of its
// green button (the screen check's rule for a button's caption), as much room
// above it as below and left as right, on both profiles and in both
// languages. The wall's texts are the player's language's.
TEST(OfferWallProgram, EachCompleteCaptionStandsInTheMiddleOfItsButton)
{
    const struct {
        const char* profile;
        float screenWidth;
    } profiles[] = {{"tablet", 1024}, {"phone", 320}};
    const struct {
        const char* language;
        const char* title;
        const char* offers;
        const char* button;
        const char* caption;
    } languages[] = {
        {"EN", "Offers (nativex)", "Play the quest: 25|Try a mini-game: 15", "Complete",
         "House ad: local, no network, no money"},
        {"RU", "Предложения (nativex)", "Пройти квест: 25|Мини-игра: 15", "Выполнить", "Своя реклама: без сети и денег"},
    };
    for (const auto& profile : profiles) {
        for (const auto& language : languages) {
            SCOPED_TRACE(std::string(profile.profile) + " " + language.language);
            const Point show = layoutCentre(aspectOf(profile.profile), "shop.xml", "free_show");
            const std::string toBonuses = "wait 12\ncmd - layout Shop\nwait 60\ntap " + at(show) + "\nwait 60\n";
            // Fixed-step runs repeat exactly: the button's place read from the
            // first run serves the second.
            TempDir first;
            ProgramRun run = runInLanguage(first, profile.profile, language.language,
                                           toBonuses + "dump " + first.file("D/a.txt") + "\n");
            ASSERT_EQ(run.code, 0) << run.err;
            Point offers;
            ASSERT_TRUE(firstBonusButton(TempDir::read(first.file("D/a.txt")), offers));

            TempDir dir;
            run = runInLanguage(dir, profile.profile, language.language,
                                toBonuses + "tap " + at(offers) + "\nwait 30\ndump " + dir.file("D/w.txt") +
                                    "\nscreenshot " + dir.file("D/w.png") + "\n");
            ASSERT_EQ(run.code, 0) << run.err;
            std::string wall;
            for (const std::string& line : lines(TempDir::read(dir.file("D/w.txt"))))
                if (line.rfind("  housead kind=wall tag=nativex ", 0) == 0)
                    wall = line;
            ASSERT_FALSE(wall.empty()) << "no offer wall";
            EXPECT_EQ(quotedField(wall, "title"), language.title) << wall;
            EXPECT_EQ(quotedField(wall, "offers"), language.offers) << wall;
            EXPECT_EQ(quotedField(wall, "button"), language.button) << wall;
            EXPECT_EQ(quotedField(wall, "caption"), language.caption) << wall;
            PngImage shot;
            ASSERT_TRUE(shot.load(dir.file("D/w.png")));
            const float scale = static_cast<float>(shot.width) / profile.screenWidth;

            std::vector<WallRect> buttons;
            const std::string complete = dumpField(wall, "complete");
            for (size_t from = 0; from < complete.size();) {
                const size_t end = std::min(complete.find(';', from), complete.size());
                buttons.push_back(parseWallRect(complete.substr(from, end - from)));
                from = end + 1;
            }
            ASSERT_EQ(buttons.size(), 2u) << wall;
            for (const WallRect& b : buttons) {
                // The caption's light ink over the button's green, in whole pixels.
                const int x0 = static_cast<int>(std::ceil(b.x * scale)), y0 = static_cast<int>(std::ceil(b.y * scale));
                const int x1 = static_cast<int>((b.x + b.w) * scale), y1 = static_cast<int>((b.y + b.h) * scale);
                int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const uint8_t* p =
                        &shot.rgba[(static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4];
                        if (p[0] > 150 && p[1] > 150 && p[2] > 150) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                    }
                ASSERT_GE(right, left) << "no caption on the button at " << dumpField(wall, "complete");
                // The offer's line ends before its button: no ink of it runs
                // under the button.
                int lineEnd = -1;
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < x0; ++x) {
                        const uint8_t* p =
                            &shot.rgba[(static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4];
                        if (p[0] > 150 && p[1] > 150 && p[2] > 150)
                            lineEnd = std::max(lineEnd, x);
                    }
                EXPECT_LE(static_cast<float>(lineEnd), static_cast<float>(x0) - 8.0f * scale)
                    << "the offer's line reaches its button at " << dumpField(wall, "complete");
                // Room around the ink, in units.
                const float roomLeft = static_cast<float>(left - x0) / scale;
                const float roomRight = static_cast<float>(x1 - 1 - right) / scale;
                const float roomTop = static_cast<float>(top - y0) / scale;
                const float roomBottom = static_cast<float>(y1 - 1 - bottom) / scale;
                const std::string room = "room left " + std::to_string(roomLeft) + ", right " +
                                         std::to_string(roomRight) + ", above " + std::to_string(roomTop) +
                                         ", below " + std::to_string(roomBottom);
                EXPECT_GE(std::min({roomLeft, roomRight, roomTop, roomBottom}), 4.0f) << room;
                EXPECT_LE(std::abs(roomTop - roomBottom), 2.0f) << room;
                EXPECT_LE(std::abs(roomLeft - roomRight), 2.0f) << room;
            }
        }
    }
}
