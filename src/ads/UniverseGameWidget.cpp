/*
 * Fills a showcase panel from the record that the universe manager keeps under the widget's own
 * name. An appearance refreshes the panel and then joins the manager's listeners, so a picture
 * stored later runs refresh() again; disappearing leaves the list. Without a manager the panel
 * stays as it was.
 */
#include "ads/UniverseGameWidget.h"

#include "ads/ShowcaseImage.h"
#include "ads/UniverseGame.h"
#include "ads/UniverseManager.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

#include <string>

namespace {

UniverseManager* panelUniverse()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getUniverseManager() : nullptr;
}

} // namespace

UniverseGameWidget::~UniverseGameWidget()
{
    endLiveness();
}

void UniverseGameWidget::willAppear()
{
    Widget::willAppear();
    refresh();
    if (UniverseManager* universe = panelUniverse())
        universe->addListener(this);
}

void UniverseGameWidget::didDisappear()
{
    if (UniverseManager* universe = panelUniverse())
        universe->removeListener(this);
    Widget::didDisappear();
}

void UniverseGameWidget::refresh()
{
    UniverseManager* universe = panelUniverse();
    if (universe == nullptr)
        return;
    const UniverseGame game = universe->getGame(getName());
    if (!game.valid) {
        setVisible(false);
        return;
    }
    setVisible(true);
    ShowcaseImage::setShowcaseImage(this, "baner_img", game.banner);
    // The last link button takes number 2, the one before it 1, and so on.
    int number = 2;
    int others = 0;
    // Numbers are fixed from the end: link buttons A, B, C give C "but2", B "but1" and A "but0".
    // With only A and B, "but0" is left untouched.
    for (auto it = game.buttons.rbegin(); it != game.buttons.rend(); ++it) {
        const UniverseButton& button = *it;
        if (button.type == 0 || button.type == 2) {
            const std::string name = "but" + std::to_string(number);
            if (auto* target = findChildAs<JButton>(name, true)) {
                target->setClickCommand("url", button.clickUrl, "");
                target->addClickCommand("send_univers_banner_stat", button.id, "");
            }
            ShowcaseImage::setShowcaseImage(this, name + "_img", button.image);
            --number;
        }
        else if (!button.image.empty()) {
            ++others;
        }
    }
    // Type 1 pictures need a "platforms" child; without one the second pass is skipped.
    if (others == 0 || findChild("platforms", true) == nullptr)
        return;
    int icon = 0;
    // The bound lets icon run from 0 to 10, so at most eleven pictures are placed, last button
    // first.
    for (auto it = game.buttons.rbegin(); it != game.buttons.rend() && icon <= 10; ++it) {
        if (it->type != 1 || it->image.empty())
            continue;
        ShowcaseImage::setShowcaseImage(this, "pl" + std::to_string(icon), it->image);
        ++icon;
    }
}
