/*
 * Fills a game's detail screen when it appears, then pulses its buttons on a timer. willAppear
 * turns the waiting messages into a key, copies that game into game_, picks the one or two column
 * widgets and puts pictures, texts and click commands into children found by numbered names.
 * update reads game_ and platforms_ to start the pulses; until an appearance has set platforms_ it
 * is null and no pulse starts. Children are looked up by name and tested for null, so a layout may
 * leave some out.
 */
#include "ads/UniverseGameLayout.h"

#include "ads/ShowcaseImage.h"
#include "ads/UniverseManager.h"
#include "animation/Easing.h"
#include "animation/EffectorChain.h"
#include "animation/EffectorWidgetScale.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "utils/ofUtils.h"

#include <array>
#include <cctype>
#include <string>

namespace {

UniverseManager* detailUniverse()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getUniverseManager() : nullptr;
}

std::string numbered(const char* prefix, unsigned number)
{
    return prefix + std::to_string(number);
}

void showDetailWidget(Widget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

} // namespace

// The clock starts at construction, so the first pulse waits a full period from then.
UniverseGameLayout::UniverseGameLayout() : pulseClockMs_(ofGetSystemTime()) {}

std::string UniverseGameLayout::keyOfBannerId(const std::string& bannerId)
{
    std::string lower = bannerId;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The position in this table makes the key: "Top_ZembleVask" contains the third name and gives
    // "uni_game3". Reordering the names would send banners to other games.
    static const std::array<const char*, 5> kGames = {"zembleorin", "zemblepell", "zemblevask", "zembletarrow",
                                                      "zemblemunt"};
    for (size_t i = 0; i < kGames.size(); ++i)
        if (lower.find(kGames[i]) != std::string::npos)
            return "uni_game" + std::to_string(i + 1);
    return std::string();
}

bool UniverseGameLayout::usesTwoColumns()
{
    // Every button counts, the type 2 one included: six buttons take two columns, five take one.
    return findChild("platforms_2col", true) != nullptr && game_.buttons.size() > 5;
}

void UniverseGameLayout::willAppear()
{
    Layout::willAppear();
    gameKey_ = ScreenServices::popMessage("game_id");
    const std::string bannerId = ScreenServices::popMessage("baner_id");
    const std::string bannerUrl = ScreenServices::popMessage("baner_url");
    // A banner with a known name wins over "game_id". For an unknown one the address is opened and
    // the key from "game_id" stays, so the screen is still filled below.
    if (!bannerId.empty()) {
        const std::string key = keyOfBannerId(bannerId);
        if (!key.empty())
            gameKey_ = key;
        else if (Device* device = Device::instance(); device != nullptr && !bannerUrl.empty())
            device->openLink(bannerUrl);
    }
    UniverseManager* universe = detailUniverse();
    // Held as a copy, so the pointers and references into game_.buttons below stay good while the
    // screen is filled. Without a manager the game is a default one with no id and no buttons.
    game_ = universe != nullptr ? universe->getGame(gameKey_) : UniverseGame();
    sendNamedEvent("event_open_game_universe", EventValue(), EventValue(game_.id));

    ShowcaseImage::setShowcaseImage(this, "logo_up", game_.gameImage);
    ShowcaseImage::setShowcaseImage(this, "logo_bottom", game_.gameImage2);

    Widget* desc1 = findChild("desc_1col", true);
    Widget* desc2 = findChild("desc_2col", true);
    Widget* shots1 = findChild("screenshots_1col", true);
    Widget* shots2 = findChild("screenshots_2col", true);
    Widget* platforms1 = findChild("platforms_1col", true);
    Widget* platforms2 = findChild("platforms_2col", true);
    const bool twoColumns = usesTwoColumns();
    // Both sets are switched at each appearance, because the game shown before may have used the
    // other one.
    for (Widget* widget : {desc2, shots2, platforms2})
        showDetailWidget(widget, twoColumns);
    for (Widget* widget : {desc1, shots1, platforms1})
        showDetailWidget(widget, !twoColumns);
    Widget* texts = twoColumns ? desc2 : desc1;
    Widget* screenshots = twoColumns ? shots2 : shots1;
    platforms_ = twoColumns ? platforms2 : platforms1;

    const bool hasMainButton = findChild("mainbut", true) != nullptr;
    if (hasMainButton) {
        const UniverseButton* main = nullptr;
        // There is no break, so with several type 2 buttons the last one is taken.
        for (const UniverseButton& button : game_.buttons)
            if (button.type == 2)
                main = &button;
        if (main != nullptr) {
            setMainButton(1, main->image2);
            if (auto* button = findChildAs<JButton>("but_main_1", true)) {
                button->fitToChildrenUpwards();
                button->clearClickCommands();
                button->setClickCommand("url", main->clickUrl, "");
            }
        }
    }

    if (texts != nullptr) {
        ShowcaseImage::setShowcaseImage(this, "icon", game_.icon, texts);
        for (unsigned k = 0; k < 4; ++k)
            if (auto* label = texts->findChildAs<Label>(numbered("desc", k + 1), true))
                label->setText(true, game_.texts[k]);
    }

    // Ten numbers are cleared whatever the game's button count, since the fill below reaches only
    // the numbers this game has. A place past that count could otherwise keep an earlier icon and
    // link.
    for (unsigned n = 1; n <= 10; ++n) {
        if (auto* icon = findChildAs<JImage>(numbered("pl", n), true))
            icon->clearImage();
        if (auto* button = findChildAs<JButton>(numbered("bpl", n), true))
            button->clearClickCommands();
    }

    // Screenshots given as web addresses come from the documents folder, the
    // others through the resolution folders.
    if (screenshots != nullptr) {
        unsigned number = 1;
        // The number also advances for a screenshot with an empty path, so the later ones keep
        // their places.
        for (const UniverseImageRef& screenshot : game_.screenshots)
            ShowcaseImage::setShowcaseImage(this, numbered("screenshot", number++), screenshot, screenshots);
    }

    if (platforms_ != nullptr) {
        unsigned number = 1;
        for (const UniverseButton& button : game_.buttons) {
            // The type 2 button is left out when the layout has a main button for it, and leaves
            // no gap: types 0, 2, 1 fill the numbers 1 and 2. Without "mainbut" it takes a
            // platform number like the others.
            if (hasMainButton && button.type == 2)
                continue;
            ShowcaseImage::setShowcaseImage(this, numbered("pl", number), button.image2, platforms_);
            if (auto* target = platforms_->findChildAs<JButton>(numbered("bpl", number), true)) {
                target->setClickCommand("url", button.clickUrl, "");
                target->addClickCommand("send_univers_banner_stat", button.id, "");
            }
            ++number;
        }
        // Fitted last, since the icons set above size themselves to their pictures.
        for (const char* side : {"left_platforms", "right_platforms"})
            if (Widget* column = platforms_->findChild(side, true))
                column->fitToChildren(false);
    }
}

void UniverseGameLayout::setMainButton(unsigned number, const UniverseImageRef& image)
{
    auto* button = findChildAs<JButton>(numbered("but_main_", number), true);
    auto* picture = findChildAs<JImage>(numbered("but_img_main_", number), true);
    if (button != nullptr)
        button->clearClickCommands();
    // Works from the inside out: the picture is fitted to its new content first, then the button
    // around it.
    if (picture != nullptr) {
        picture->clearImage();
        ShowcaseImage::setShowcaseImage(this, picture->getName(), image);
        picture->fitToChildren(false);
    }
    if (button != nullptr)
        button->fitToChildren(false);
}

void UniverseGameLayout::pulse(Widget* widget, double delaySeconds)
{
    auto* chain = new EffectorChain();
    // Up to 1.1, back to 1, twice. Each step scales the frame it finds, so
    // the way back is 1 / 1.1 of the grown frame.
    const std::array<std::pair<float, float>, 4> steps = {
        {{1.0f, 1.1f}, {1.0f, 1.0f / 1.1f}, {1.0f, 1.1f}, {1.0f, 1.0f / 1.1f}}};
    bool first = true;
    for (const auto& [from, to] : steps) {
        auto* scale = new EffectorWidgetScale();
        scale->setTarget(widget);
        scale->setFrom(from);
        scale->setTo(to);
        scale->setDuration(JTime::fromSeconds(0.1));
        // Only the first step waits, so the delay shifts the whole pulse. Four steps of 0.1 s take
        // 0.4 s: with a delay of 0.3 s the pulse ends after about 0.7 s.
        scale->setDelay(first ? JTime::fromSeconds(delaySeconds) : JTime());
        scale->setModifier(&easeSinDiminish);
        chain->add(scale, true);
        first = false;
    }
    effectors_.add(chain, true);
}

void UniverseGameLayout::update(JTime elapsed)
{
    Layout::update(elapsed);
    const uint64_t now = ofGetSystemTime();
    // More than a full period must have passed. The clock is then set to the present time instead
    // of moving on by one period, so a long pause is followed by one round of pulses, not several.
    if (platforms_ != nullptr && !platforms_->getChildren().empty() && now - pulseClockMs_ > kPulsePeriodMs) {
        pulseClockMs_ = now;
        Widget* main = findChild("but_main_1", true);
        if (main != nullptr)
            pulse(main, 0.1);
        const unsigned count = static_cast<unsigned>(game_.buttons.size());
        if (usesTwoColumns()) {
            // Down the left column, then down the right one.
            unsigned k = 1;
            // With six buttons, 1, 3 and 5 start after 0.1, 0.2 and 0.3 s, then 2, 4 and 6 after
            // 0.4, 0.5 and 0.6 s. k also advances for a number without a widget, which leaves its
            // time slot empty.
            for (unsigned first : {1u, 2u})
                for (unsigned n = first; n <= count; n += 2, ++k)
                    if (Widget* button = platforms_->findChild(numbered("bpl", n), true))
                        pulse(button, 0.1 * k);
        }
        else {
            // The main button takes the 0.1 s slot when there is one, so "bpl1" then starts at 0.2
            // s; without it "bpl1" starts at 0.1 s.
            for (unsigned j = 1; j <= count; ++j)
                if (Widget* button = platforms_->findChild(numbered("bpl", j), true))
                    pulse(button, 0.1 * (main != nullptr ? j + 1 : j));
        }
    }
    // Runs on each update, not only when a round is due, because the chains added above play out
    // over several frames.
    effectors_.update(elapsed);
}

void UniverseGameLayout::lostFocus()
{
    Layout::lostFocus();
    setParameter("back");
}
