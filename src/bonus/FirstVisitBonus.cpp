/*
 * Grants a pack through the bonus checker when the widget appears and its configuration flag is
 * not yet set. A missing property, pack or checker ends the attempt before the flag is set, so a
 * later appearance tries again.
 */
#include "bonus/FirstVisitBonus.h"

#include "bonus/BonusChecker.h"
#include "bonus/BonusPack.h"
#include "core/Config.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <memory>

void FirstVisitBonus::willAppear()
{
    Widget::willAppear();
    if (!has("cfg_id") || !has("pack_id"))
        return;
    const std::string key = getString("cfg_id");
    Config* config = ScreenServices::config();
    if (config == nullptr || config->getBool(key))
        return;
    std::shared_ptr<BonusPack> pack = ScreenServices::bonusPack(getString("pack_id"));
    if (pack == nullptr) {
        // Left unset, so the present comes once the pack exists.
        ofLog(OF_LOG_WARNING, "first visit: %s names no pack; nothing granted", getString("pack_id").c_str());
        return;
    }
    BonusChecker* checker = BonusChecker::instance();
    if (checker == nullptr)
        return;
    // A pack that already carries a stat keeps it.
    if (pack->stat.empty())
        pack->stat = "first_visit_bonus";
    checker->giveBonus(nullptr, pack.get(), getString("desc"), nullptr);
    config->setBool(key, true);
}
