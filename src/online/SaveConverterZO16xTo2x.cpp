/*
 * Moves an old configuration with the princess keys, and the save files beside it, into current
 * options, goods and packages. convert refuses any other store before it changes anything, then
 * copies the options, grants goods, walks the main packages and imports mini-game and quest saves.
 * The configuration is saved last, after the package work.
 */
#include "online/SaveConverterZO16xTo2x.h"

#include "core/Config.h"
#include "core/KeyValueRecord.h"
#include "model/Game.h"
#include "model/GameFlow.h"

#include <algorithm>
#include <utility>

namespace saveconverterzo16x_detail {

// Old key → current key, copied as text.
const std::pair<const char*, const char*> kCopiedKeys[] = {
    {"sound", "options_sound"},         {"voice", "options_voice"},
    {"music", "options_music"},         {"pin_code", "options_pin_code"},
    {"kids_safe", "options_kids_safe"}, {"tap_points", "tap_points"},
};

// Quest package → its old found-elements file.
const std::pair<const char*, const char*> kQuestFiles[] = {
    {"quest_1", "found_elements_save_q1.txt"},
    {"quest_2", "found_elements_save_q2.txt"},
    {"quest_3", "found_elements_save_q3.txt"},
};

} // namespace saveconverterzo16x_detail

bool SaveConverterZO16xTo2x::isOldConfig(Config* old)
{
    // Hides the base class function of the same name, so the call in convert comes here and no
    // game id is asked for.
    return old != nullptr && old->hasKey("max_episode") && old->hasKey("has_save_princess") &&
           old->hasKey("passed_save_princess") && !old->hasKey("version");
}

bool SaveConverterZO16xTo2x::convert(Config* current, Config* old)
{
    if (current == nullptr || !isOldConfig(old))
        return false;
    // Comes before applySoundOptions, which reads the copied values.
    for (const auto& [oldKey, currentKey] : saveconverterzo16x_detail::kCopiedKeys)
        copyKey(currentKey, current, oldKey, old);
    applySoundOptions(current);

    const int64_t extraHints = old->getInt("extra_hints");
    if (extraHints != 0) {
        // Each of the two goods gets half the old hints, rounded down but at least 1: 7 gives 3
        // and 3, 1 gives 1 and 1. A negative number also becomes 1, so the cast to unsigned cannot
        // wrap.
        const uint64_t count = static_cast<uint64_t>(std::max<int64_t>(extraHints / 2, 1));
        addFree("hint1", count);
        addFree("hint2", count);
    }

    walkPackages(old);
    if (old->getBool("has_games")) {
        importRiruzuSave();
        importMatchSave();
    }
    if (old->getBool("has_fan_pass"))
        addFree("mana", 500);

    for (const auto& [package, file] : saveconverterzo16x_detail::kQuestFiles) {
        // A quest whose file is missing or holds no names is not unlocked here.
        if (!importFoundElements(package, file))
            continue;
        GameFlow* flow = gameFlow();
        if (flow == nullptr)
            continue;
        flow->unlockGame(package, true);
        runIntro(package);
        // The intro's done marks live in the save like every other change.
        if (Game* game = flow->getGame(package))
            game->saveToFile();
    }
    current->save();
    return true;
}

void SaveConverterZO16xTo2x::importRiruzuSave()
{
    // The old keys are kept and their current names added beside them.
    importMiniGameSave("riruzu_save.txt", "zuzaverur", [](const std::string& userData) {
        KeyValueRecord record(userData);
        const std::pair<const char*, const char*> renamed[] = {
            {"formatVersion", "version"}, {"curLevel", "level"}, {"scores", "score"}};
        // A record with curLevel 12 gets level 12 as well; an absent old key adds nothing.
        for (const auto& [oldKey, newKey] : renamed)
            if (record.has(oldKey))
                record.setString(newKey, record.getString(oldKey));
        std::string text;
        record.toString(text);
        return text;
    });
}

void SaveConverterZO16xTo2x::importMatchSave()
{
    // Without an adapt function the text is stored as read, less its CR LF pairs.
    importMiniGameSave("match_save.txt", "zarovuda");
}
