/*
 * Shows cloud save progress as three lines of text. setProgress() copies the counts into the
 * members and writes them at once; willAppear() writes the same members again, so the labels are
 * also filled when the widget appears after the counts arrived.
 */
#include "online/ZOCloudSyncProgressLabel.h"

#include "resources/Localization.h"
#include "ui/Label.h"

namespace zocloudsyncprogresslabel_detail {

std::string text(const std::string& key)
{
    Localization* localization = Localization::instance();
    // Without a localization the key itself is shown, so a label is not left blank.
    return localization != nullptr ? localization->getString(key) : key;
}

} // namespace zocloudsyncprogresslabel_detail

std::string ZOCloudSyncProgressLabel::countText(int32_t count, const std::string& titleKey)
{
    using zocloudsyncprogresslabel_detail::text;
    // A negative count has no plural form, so this branch takes a fixed word for "elements"
    // instead of asking getPluralString().
    if (count < 0)
        return "? " + text("MESSAGEBOX_CLOUD_ELEMENTS") + " " + text(titleKey);
    return std::to_string(count) + " " + Localization::getPluralString("ELEMENTS", count) + " " + text(titleKey);
}

void ZOCloudSyncProgressLabel::setProgress(const ProgressCounts& counts)
{
    mainGame_ = counts.getMainGame();
    quests_ = counts.getQuests();
    puzzles_ = counts.getPuzzles();
    writeTexts();
}

void ZOCloudSyncProgressLabel::willAppear()
{
    writeTexts();
}

void ZOCloudSyncProgressLabel::writeTexts()
{
    const std::pair<const char*, const char*> rows[] = {{"main_game", "MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS"},
                                                        {"quests", "MESSAGEBOX_CLOUD_QUESTS_ELEMENTS"},
                                                        {"puzzles", "MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS"}};
    // The order must match rows above, since both arrays are read with the same index.
    const int32_t counts[] = {mainGame_, quests_, puzzles_};
    for (size_t i = 0; i < 3; ++i) {
        // A layout may lack one of the labels; that row is skipped and the others are still
        // written.
        if (auto* label = findChildAs<Label>(rows[i].first, true)) {
            label->setText(false, countText(counts[i], rows[i].second));
            label->setVisible(true);
        }
    }
}
