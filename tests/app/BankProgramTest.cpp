// End to end: the main menu's "bank", the store cards with prices in the
// player's currency, a purchase through the local test store's window, and a
// second run that delivers nothing again; a deferred payment that frees the
// game at once and arrives when approved while it runs; and one approved while
// the game is away.
#include "ProgramSupport.h"
#include "platform/host/HostTestStoreWindow.h"
#include "platform/host/PngImage.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The test store answers (no service address, not switched off).
const std::string kStore = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ";

std::string bankArgs(const TempDir& dir, const std::string& documents, const std::string& script,
                     const std::string& trace)
{
    return "--headless --fixed-step 20 --documents " + dir.file(documents) + " --trace " + dir.file(trace) +
           " --script " + dir.file(script);
}

float frameAt(const std::string& line, int index)
{
    float v[4] = {0, 0, 0, 0};
    std::sscanf(dumpField(line, "frame").c_str(), "%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3]);
    return v[index];
}

} // namespace

TEST(BankProgram, BuyingThroughTheTestStore)
{
    TempDir dir;
    // Where things are: the main menu, the bank and the confirmation box, in the
    // default locale (dollar prices).
    dir.write("where.txt", "wait 12\ndump " + dir.file("W/menu.txt") + "\ncmd - show_bank\nwait 40\ndump " +
                               dir.file("W/bank.txt") +
                               "\ncmd msg_box_buy_inapp msg_box_buy_inapp BUY_INAPP_CONFIRM 'cmd_buy':'buy_energy' "
                               "'param_buy':'inapp3' 'param_type':''\nwait 20\ndump " +
                               dir.file("W/box.txt") + "\nquit\n");
    ProgramRun run = runProgram(dir, bankArgs(dir, "W", "where.txt", "w.txt"), kStore + "LC_ALL=C LANG=C");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string where = TempDir::read(dir.file("W/bank.txt"));
    EXPECT_EQ(dumpText(childWidgetLine(where, "inapp3", "price")), "$4.99") << where;
    EXPECT_EQ(dumpText(childWidgetLine(where, "inapp3", "old_price")), "$9.99");
    EXPECT_EQ(dumpText(childWidgetLine(where, "inapp3", "text_star")), "50%");
    // The starter kit in the first card's place: its sale beside the old price
    // it is measured against (500 mana at the reference's $1.99 per 200).
    EXPECT_EQ(dumpText(childWidgetLine(where, "inappStarterKit", "text_star")), "60%");
    EXPECT_EQ(dumpText(childWidgetLine(where, "inappStarterKit", "price")), "$1.99");
    EXPECT_EQ(dumpText(childWidgetLine(where, "inappStarterKit", "old_price")), "$4.99");
    EXPECT_EQ(dumpField(childWidgetLine(where, "inappStarterKit", "old_price"), "visible"), "1");
    EXPECT_EQ(dumpField(childWidgetLine(where, "inappStarterKit", "cross_out"), "visible"), "1");
    float bankX = 0, bankY = 0, leftX = 0, leftY = 0;
    ASSERT_TRUE(dumpCentre(TempDir::read(dir.file("W/menu.txt")), "bank", bankX, bankY));
    const std::string box = TempDir::read(dir.file("W/box.txt"));
    ASSERT_TRUE(dumpCentre(box.substr(box.find("\noverlay")), "left", leftX, leftY)) << box;
    std::string card = widgetLine(where, "inapp3");
    std::string buy = childWidgetLine(where, "inapp3", "buy_btn");
    Point buyAt{frameAt(card, 0) + frameAt(buy, 0) + frameAt(buy, 2) / 2,
                frameAt(card, 1) + frameAt(buy, 1) + frameAt(buy, 3) / 2};
    float wx, wy, ww, wh;
    HostTestStoreWindow::buyFrame(1024, 768, wx, wy, ww, wh);
    Point storeBuy{wx + ww / 2, wy + wh / 2};

    // The walk, in Russian.
    dir.write("s.txt", "wait 12\ntap " + at({bankX, bankY}) + "\nwait 40\ndump " + dir.file("D/a.txt") + "\ntap " +
                           at(buyAt) + "\nwait 20\ntap " + at({leftX, leftY}) + "\nwait 10\ndump " +
                           dir.file("D/b.txt") + "\nscreenshot " + dir.file("D/store.png") + "\ntap " +
                           at(storeBuy) + "\nwait 40\ndump " + dir.file("D/c.txt") + "\nquit\n");
    run = runProgram(dir, bankArgs(dir, "D", "s.txt", "D/t.txt"), kStore + "LC_ALL=ru_RU.UTF-8");
    ASSERT_EQ(run.code, 0) << run.err;

    const std::string a = TempDir::read(dir.file("D/a.txt"));
    EXPECT_NE(a.find("current=ShopMoney"), std::string::npos);
    EXPECT_EQ(dumpText(childWidgetLine(a, "inapp3", "price")), "229 p.") << a;
    EXPECT_EQ(dumpText(childWidgetLine(a, "inapp3", "old_price")), "379 p.");
    EXPECT_EQ(dumpField(childWidgetLine(a, "inapp3", "old_price"), "visible"), "1");
    EXPECT_EQ(dumpField(childWidgetLine(a, "inapp3", "cross_out"), "visible"), "1");
    EXPECT_EQ(dumpText(childWidgetLine(a, "inapp3", "manna")), "1000");
    EXPECT_EQ(dumpField(widgetLine(a, "noads_offer"), "visible"), "1");

    const std::string b = TempDir::read(dir.file("D/b.txt"));
    EXPECT_NE(b.find("  teststore product=zo_free_universal_mana1000 price=\"229 руб.\" state=asking buy="),
              std::string::npos)
        << b;
    // The band's amber, and dark letters on it.
    PngImage shot;
    ASSERT_TRUE(shot.load(dir.file("D/store.png")));
    float bandX = (1024 - HostTestStoreWindow::kWidth) / 2, bandY = (768 - HostTestStoreWindow::kHeight) / 2;
    auto pixel = [&](int x, int y, int c) {
        return static_cast<int>(shot.rgba[(static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4 +
                                          static_cast<size_t>(c)]);
    };
    EXPECT_NEAR(pixel(static_cast<int>(bandX) + 4, static_cast<int>(bandY) + 4, 0), 255, 8);
    EXPECT_NEAR(pixel(static_cast<int>(bandX) + 4, static_cast<int>(bandY) + 4, 1), 184, 8);
    int dark = 0;
    for (int x = static_cast<int>(bandX); x < static_cast<int>(bandX + HostTestStoreWindow::kWidth); ++x)
        for (int y = static_cast<int>(bandY) + 8; y < static_cast<int>(bandY) + 30; ++y)
            dark += pixel(x, y, 0) < 100;
    EXPECT_GT(dark, 200) << "the band's words";

    const std::string c = TempDir::read(dir.file("D/c.txt"));
    EXPECT_NE(c.find("\n  purchase mana1000 status=4 receipt=1\n"), std::string::npos) << c;
    EXPECT_NE(c.find("  good mana class=CommodityMana free=500 paid=1000 "), std::string::npos) << c;
    const std::string trace = TempDir::read(dir.file("D/t.txt"));
    size_t payment = traceLine(trace, "device store payment zo_free_universal_mana1000");
    ASSERT_NE(payment, std::string::npos) << trace;
    size_t purchased = traceLine(trace, "device store payment zo_free_universal_mana1000 purchased", payment);
    ASSERT_NE(purchased, std::string::npos);
    size_t bought = traceLine(trace, "event event_inapp_buy { \"id\" : \"mana1000\", \"ticket\" : \"*\" }", purchased);
    ASSERT_NE(bought, std::string::npos);
    EXPECT_NE(traceLine(trace, "event event_inapp_given { \"id\" : \"mana1000\" }", bought), std::string::npos);
    EXPECT_EQ(trace.find("TEST-"), std::string::npos) << "no receipt in the trace";

    // A second run delivers nothing and keeps the paid mana.
    dir.write("again.txt", "wait 3\nquit\n");
    run = runProgram(dir, bankArgs(dir, "D", "again.txt", "t2.txt"), kStore + "LC_ALL=ru_RU.UTF-8");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TempDir::read(dir.file("t2.txt")).find("event_inapp_given"), std::string::npos);
    EXPECT_EQ(configValue(TempDir::read(dir.file("D/config.txt")), "initgame_params_mana_buy"), "1000");
}

namespace {

// What a screenshot shows in an area (whole pixels of the shot): the pixels
// that pass `ink`, cut to their bounding box, to compare between two shots.
struct StoreWindowInk {
    int width = 0;
    int height = 0;
    std::vector<bool> bits;
    bool operator==(const StoreWindowInk& o) const { return width == o.width && height == o.height && bits == o.bits; }
};

StoreWindowInk storeWindowInk(const PngImage& shot, int x0, int y0, int x1, int y1, const std::function<bool(const uint8_t*)>& ink)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, static_cast<int>(shot.width));
    y1 = std::min(y1, static_cast<int>(shot.height));
    auto at = [&](int x, int y) { return ink(&shot.rgba[(static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4]); };
    int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    StoreWindowInk patch;
    if (right < left)
        return patch;
    patch.width = right - left + 1;
    patch.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            patch.bits.push_back(at(x, y));
    return patch;
}

} // namespace

// The test store's window in the player's language and inside the screen, as
// a player sees it: in the screenshot its amber band keeps a margin from the
// screen's edges and the band's words stay on the band, and the product's
// title and the buttons' words differ between English and Russian. The dump
// says the same in words: on the phone in Russian the band wraps onto a second
// line within the window.
TEST(BankProgram, TheTestStoreWindowSpeaksThePlayersLanguageInsideTheScreen)
{
    const struct {
        const char* profile;
        float screenWidth;
        float screenHeight;
    } profiles[] = {{"phone", 320, 568}, {"tablet", 1024, 768}};
    const struct {
        const char* locale;
        const char* title;
        const char* buy;
        const char* cancel;
    } languages[] = {
        {"LC_ALL=ru_RU.UTF-8", "1000 маны", "Купить", "Отмена"},
        {"LC_ALL=C LANG=C", "1000 mana", "Buy", "Cancel"},
    };
    auto amber = [](const uint8_t* p) { return p[0] > 230 && p[1] > 160 && p[1] < 210 && p[2] < 70; };
    auto dark = [](const uint8_t* p) { return p[0] < 100 && p[1] < 100 && p[2] < 100; };
    auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    for (const auto& screen : profiles) {
        // The title's, the Buy button's and the Cancel button's words, by language.
        std::vector<std::vector<StoreWindowInk>> words;
        for (const auto& language : languages) {
            const std::string where = std::string(screen.profile) + " " + language.locale;
            TempDir dir;
            dir.write("s.txt", "wait 12\ncmd - show_bank\nwait 40\ncmd - buy_energy inapp3\nwait 30\ndump " +
                                   dir.file("D/w.txt") + "\nscreenshot " + dir.file("D/w.png") + "\nquit\n");
            const ProgramRun run =
                runProgram(dir, std::string("--profile ") + screen.profile + " " + bankArgs(dir, "D", "s.txt", "t.txt"),
                           kStore + language.locale);
            ASSERT_EQ(run.code, 0) << run.err;
            std::string window;
            for (const std::string& line : lines(TempDir::read(dir.file("D/w.txt"))))
                if (line.rfind("  teststore ", 0) == 0)
                    window = line;
            ASSERT_FALSE(window.empty()) << where << ": no test store window";
            PngImage shot;
            ASSERT_TRUE(shot.load(dir.file("D/w.png"))) << where;
            const float scale = static_cast<float>(shot.width) / screen.screenWidth;
            auto px = [&](float points) { return static_cast<int>(std::lround(points * scale)); };

            // The band: amber across the window's top, a margin left to the
            // screen's edges, its words (dark) on it, clear of its ends.
            const float top = (screen.screenHeight - HostTestStoreWindow::kHeight) / 2;
            int bandLeft = static_cast<int>(shot.width), bandRight = -1, bandBottom = -1;
            for (int y = px(top); y < px(top + HostTestStoreWindow::kHeight); ++y)
                for (int x = 0; x < static_cast<int>(shot.width); ++x)
                    if (amber(&shot.rgba[(static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4])) {
                        bandLeft = std::min(bandLeft, x);
                        bandRight = std::max(bandRight, x);
                        bandBottom = std::max(bandBottom, y);
                    }
            ASSERT_GE(bandRight, bandLeft) << where << ": no amber band";
            EXPECT_GE(bandLeft, px(HostTestStoreWindow::kMargin) - 1) << where << ": the band reaches the screen's edge";
            EXPECT_LE(bandRight, static_cast<int>(shot.width) - px(HostTestStoreWindow::kMargin))
                << where << ": the band reaches the screen's edge";
            EXPECT_GT(storeWindowInk(shot, bandLeft, px(top), bandRight + 1, bandBottom, dark).width, 0)
                << where << ": no words on the band";
            EXPECT_EQ(storeWindowInk(shot, bandLeft, px(top), bandLeft + px(4), bandBottom, dark).width, 0)
                << where << ": the band's words run to its left end";
            EXPECT_EQ(storeWindowInk(shot, bandRight + 1 - px(4), px(top), bandRight + 1, bandBottom, dark).width, 0)
                << where << ": the band's words run to its right end";

            // The words a player reads: the title under the band, the
            // buttons' captions.
            float bx = 0, by = 0, bw = 0, bh = 0, cx = 0, cy = 0, cw = 0, ch = 0;
            ASSERT_EQ(std::sscanf(dumpField(window, "buy").c_str(), "%f,%f,%f,%f", &bx, &by, &bw, &bh), 4) << window;
            ASSERT_EQ(std::sscanf(dumpField(window, "cancel").c_str(), "%f,%f,%f,%f", &cx, &cy, &cw, &ch), 4)
                << window;
            words.push_back({storeWindowInk(shot, bandLeft, bandBottom + 1, bandRight + 1, bandBottom + px(44), dark),
                             storeWindowInk(shot, px(bx), px(by), px(bx + bw), px(by + bh), white),
                             storeWindowInk(shot, px(cx), px(cy), px(cx + cw), px(cy + ch), dark)});
            for (const StoreWindowInk& patch : words.back())
                EXPECT_GT(patch.width, 0) << where << ": a word missing";
            // The buttons side by side inside the window.
            EXPECT_GE(px(bx), bandLeft) << window;
            EXPECT_LT(bx + bw, cx) << window;
            EXPECT_LE(px(cx + cw), bandRight + 1) << window;

            // The dump in words.
            auto quoted = [&](const std::string& key) {
                const size_t at = window.find(" " + key + "=\"");
                const size_t from = at + key.size() + 3;
                return at == std::string::npos ? std::string() : window.substr(from, window.find('"', from) - from);
            };
            EXPECT_EQ(quoted("title"), language.title) << window;
            EXPECT_EQ(quoted("buy_text"), language.buy) << window;
            EXPECT_EQ(quoted("cancel_text"), language.cancel) << window;
            float x = 0, y = 0, w = 0, h = 0;
            const bool placed =
                std::sscanf(dumpField(window, "window").c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4;
            EXPECT_TRUE(placed) << window;
            if (!placed)
                continue;
            EXPECT_GE(x, HostTestStoreWindow::kMargin) << window;
            EXPECT_LE(x + w, screen.screenWidth - HostTestStoreWindow::kMargin) << window;
            // Each line of the band between the window's margins; the phone's
            // Russian band in two lines.
            std::vector<float> widths;
            std::string each = dumpField(window, "bandw");
            for (size_t at = 0; at < each.size();) {
                const size_t comma = std::min(each.find(',', at), each.size());
                widths.push_back(std::stof(each.substr(at, comma - at)));
                at = comma + 1;
            }
            EXPECT_EQ(widths.size(), std::string(screen.profile) == "phone" && &language == &languages[0] ? 2u : 1u)
                << window;
            for (float lineWidth : widths)
                EXPECT_LE(lineWidth, w - 2 * HostTestStoreWindow::kMargin) << window;
        }
        ASSERT_EQ(words.size(), 2u);
        for (size_t k = 0; k < words[0].size(); ++k)
            EXPECT_FALSE(words[0][k] == words[1][k])
                << screen.profile << ": the " << (k == 0 ? "title" : k == 1 ? "Buy button" : "Cancel button")
                << " reads the same in Russian as in English";
    }
}

// A payment the store defers while the game runs and approves while the game
// is away: the next start hands it to the game once its purchase manager has
// asked for the products, the goods arrive once, and the store finishes the
// payment only after that; from the local test store and from a store service
// over HTTP alike.
namespace {

std::string deliveryArgs(const TempDir& dir, const std::string& script, const std::string& trace)
{
    return "--headless --fixed-step 20 --documents " + dir.file("D") + " --trace " + dir.file(trace) + " --script " +
           dir.file(script);
}

// The paid amount of the good in the dump's goods section.
std::string dumpPaid(const std::string& dump, const std::string& good)
{
    for (const std::string& line : lines(dump))
        if (line.rfind("  good " + good + " ", 0) == 0)
            return dumpField(line, "paid");
    return "";
}

class BankDeliveryProgram : public ::testing::Test {
protected:
    // Three runs over one documents folder: the 10000-mana purchase started
    // and left deferred; `approve` turns the store; a start that should
    // deliver it; a start that delivers nothing again. Returns the traces of
    // the last two.
    std::pair<std::string, std::string> deferredThenApproved(const std::string& env,
                                                            const std::function<void()>& approve)
    {
        quietBonuses(dir.file("D"));
        dir.write("buy.txt", "wait 12\ndump " + dir.file("before.txt") + "\ncmd - buy_energy inapp5\nwait 100\nquit\n");
        ProgramRun run = runProgram(dir, deliveryArgs(dir, "buy.txt", "t1.txt"), env);
        EXPECT_EQ(run.code, 0) << run.err;
        before = dumpPaid(TempDir::read(dir.file("before.txt")), "mana");
        EXPECT_NE(TempDir::read(dir.file("t1.txt")).find(" deferred"), std::string::npos);
        EXPECT_EQ(TempDir::read(dir.file("t1.txt")).find("event_inapp_buy"), std::string::npos);
        approve();
        dir.write("again.txt", "wait 100\ndump " + dir.file("after.txt") + "\nquit\n");
        run = runProgram(dir, deliveryArgs(dir, "again.txt", "t2.txt"), env);
        EXPECT_EQ(run.code, 0) << run.err;
        after = dumpPaid(TempDir::read(dir.file("after.txt")), "mana");
        run = runProgram(dir, deliveryArgs(dir, "again.txt", "t3.txt"), env);
        EXPECT_EQ(run.code, 0) << run.err;
        afterAgain = dumpPaid(TempDir::read(dir.file("after.txt")), "mana");
        return {TempDir::read(dir.file("t2.txt")), TempDir::read(dir.file("t3.txt"))};
    }

    void expectDeliveredOnce(const std::string& trace, const std::string& again)
    {
        EXPECT_EQ(missingInOrder(trace, {"device store products", "event event_inapp_buy", "event event_inapp_given",
                                         "device store finish"}),
                  "")
            << trace;
        EXPECT_EQ(occurrences(trace, "event event_inapp_given"), 1u) << trace;
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(after, std::to_string(std::stoull(before) + 10000));
        EXPECT_EQ(afterAgain, after);
        EXPECT_EQ(again.find("event_inapp_given"), std::string::npos) << again;
        const std::string purchases = TempDir::read(dir.file("D/purchases.xml"));
        EXPECT_NE(purchases.find("name=\"mana10000\""), std::string::npos) << purchases;
        EXPECT_NE(purchases.find("status=\"4\""), std::string::npos) << purchases;
    }

    TempDir dir;
    std::string before;
    std::string after;
    std::string afterAgain;
};

} // namespace

TEST_F(BankDeliveryProgram, DeferredThenApprovedByTheTestStore)
{
    dir.write("D/host/test_store.txt", "* defer\n");
    auto [trace, again] = deferredThenApproved("ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL= ", [this] {
        EXPECT_NE(TempDir::read(dir.file("D/host/test_store.xml")).find("state=\"deferred\""), std::string::npos);
        dir.write("D/host/test_store.txt", "* approve\n");
    });
    expectDeliveredOnce(trace, again);
    const std::string ledger = TempDir::read(dir.file("D/host/test_store.xml"));
    EXPECT_NE(ledger.find("state=\"finished\""), std::string::npos) << ledger;
}

TEST_F(BankDeliveryProgram, DeferredThenApprovedByAStoreService)
{
    HttpTestServer server("services_stub.py");
    ASSERT_TRUE(server.running());
    // The service sells the sample's 10000-mana product and defers its payments.
    const std::string product = "zo_free_universal_mana10000";
    server.post("/control", "{\"catalog\": {\"" + product + "\": {\"price\": \"$99.99\", \"title\": \"Mana\"}}, "
                            "\"products\": {\"" + product + "\": \"defer\"}}");
    const std::string env = "ZEMBLE_ORIN_STORE= ZEMBLE_ORIN_STORE_URL=" + server.url("/store") + " ";
    auto [trace, again] = deferredThenApproved(env, [&] {
        EXPECT_NE(TempDir::read(dir.file("D/host/store.xml")).find(product), std::string::npos);
        server.post("/control", "{\"products\": {\"" + product + "\": \"approve\"}}");
    });
    expectDeliveredOnce(trace, again);
    EXPECT_EQ(TempDir::read(dir.file("D/host/store.xml")).find("<payment"), std::string::npos);
    EXPECT_NE(server.log().find("POST /store/finish"), std::string::npos) << server.log();
}

// A payment the store defers (a parent's approval, say): the wait screen goes
// at once and one box says the purchase waits, so every tap reaches the game
// again; the payment stays open. Approved while the game runs, it arrives
// once; a kill after that and the next start give nothing more.
TEST(BankProgram, ADeferredPaymentFreesTheGameAndArrivesOnceWhenApproved)
{
    for (const std::string profile : {"phone", "tablet"}) {
        SCOPED_TRACE(profile);
        TempDir dir;
        const std::string d = dir.file("D");
        quietBonuses(d);
        dir.write("D/host/test_store.txt", "* defer\n");
        const std::string aspect = aspectOf(profile);
        dir.write("s.txt", "wait 12\ncmd - buy_energy inapp5\nwait 100\ndump " + d + "/a.txt\ntap " +
                               at(layoutCentre(aspect, "message_box/message_box.xml", "middle")) + "\nwait 30\ntap " +
                               at(layoutCentre(aspect, "main_menu.xml", "bank")) + "\nwait 40\ndump " + d +
                               "/b.txt\nwait 100000\n");
        const std::string args = "--headless --profile " + profile + " --fixed-step 20 --documents " + d;
        pid_t program = startProgram(dir, args + " --trace " + d + "/t1.txt --script " + dir.file("s.txt"),
                                     kStore + "LC_ALL=C LANG=C");
        ASSERT_GT(program, 0);
        const bool shown = waitFor([&] { return std::filesystem::exists(d + "/b.txt"); }, 240);
        if (!shown)
            killProgram(program);
        ASSERT_TRUE(shown) << TempDir::read(dir.file("stderr.txt"));

        const std::string a = TempDir::read(d + "/a.txt");
        const std::string box = a.substr(std::min(a.size(), a.find("\noverlay")));
        EXPECT_EQ(dumpText(widgetLine(box, "message")),
                  "The purchase is waiting for approval. It arrives by itself once approved.")
            << a;
        EXPECT_EQ(dumpField(widgetLine(box, "middle"), "visible"), "1") << box;
        // Its button closed the box and the bank button opened the bank.
        const std::string b = TempDir::read(d + "/b.txt");
        EXPECT_NE(b.find("current=ShopMoney"), std::string::npos) << b;
        EXPECT_EQ(b.find("waiting for approval"), std::string::npos) << b;
        EXPECT_NE(TempDir::read(d + "/host/test_store.xml").find("state=\"deferred\""), std::string::npos);
        const std::string paid = configValue(TempDir::read(d + "/config.txt"), "initgame_params_mana_buy");
        EXPECT_TRUE(paid.empty() || paid == "0") << paid;

        // Approved now: the purchase arrives in this run; then the game is killed.
        dir.write("D/host/test_store.txt", "* approve\n");
        const bool delivered = waitFor(
            [&] {
                return TempDir::read(d + "/purchases.xml").find("status=\"4\"") != std::string::npos &&
                       TempDir::read(d + "/host/test_store.xml").find("state=\"finished\"") != std::string::npos;
            },
            240);
        killProgram(program);
        ASSERT_TRUE(delivered) << TempDir::read(d + "/purchases.xml") << TempDir::read(d + "/t1.txt");
        EXPECT_EQ(configValue(TempDir::read(d + "/config.txt"), "initgame_params_mana_buy"), "10000");

        dir.write("again.txt", "wait 100\nquit\n");
        ProgramRun run = runProgram(dir, args + " --trace " + d + "/t2.txt --script " + dir.file("again.txt"),
                                    kStore + "LC_ALL=C LANG=C");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string again = TempDir::read(d + "/t2.txt");
        EXPECT_EQ(again.find("event_inapp_given"), std::string::npos) << again;
        EXPECT_EQ(configValue(TempDir::read(d + "/config.txt"), "initgame_params_mana_buy"), "10000");
        const std::string purchases = TempDir::read(d + "/purchases.xml");
        EXPECT_EQ(occurrences(purchases, "name=\"mana10000\""), 1u) << purchases;
    }
}
