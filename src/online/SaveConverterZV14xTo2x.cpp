/*
 * Moves an old configuration into current keys and brings the packages up to the old progress.
 * convert copies the values, adds up the session count and applies the sound options, then walks
 * the packages and chooses the episode to play. Only that choice and the walk need a game flow;
 * the keys are converted without one.
 */
#include "online/SaveConverterZV14xTo2x.h"

#include "core/Config.h"
#include "model/GameFlow.h"
#include "model/LogicGame.h"

#include <utility>
#include <vector>

namespace saveconverterzv14x_detail {

// Old key → current key, copied as text.
const std::pair<const char*, const char*> kCopiedKeys[] = {
    {"sound", "options_sound"},
    {"voice", "options_voice"},
    {"music", "options_music"},
    {"pin_code", "options_pin_code"},
    {"kids_safe", "options_kids_safe"},
    {"tap", "tap_points"},
    {"language", "options_language"},
    {"hint1", "initgame_params_hint1"},
    {"hint2", "initgame_params_hint2"},
    {"hint3", "initgame_params_hint3"},
    {"money", "initgame_params_mana"},
    {"show_final", "initgame_params_final_buy"},
    {"show_unpaired", "initgame_params_nonpaired_buy"},
    {"luck", "initgame_params_luck_buy"},
    {"no_repeat", "initgame_params_disable_repetitions_buy"},
    {"pentagram", "initgame_params_light_power"},
    {"pentatype", "initgame_params_light_type"},
};

} // namespace saveconverterzv14x_detail

bool SaveConverterZV14xTo2x::isOldConfig(Config* old)
{
    // Looks at the keys alone, so the caller has to pick the converter that fits the product.
    return old != nullptr && old->hasKey("max_episode") && !old->hasKey("version");
}

bool SaveConverterZV14xTo2x::convert(Config* current, Config* old)
{
    if (current == nullptr || !isOldConfig(old))
        return false;
    for (const auto& [oldKey, currentKey] : saveconverterzv14x_detail::kCopiedKeys)
        copyKey(currentKey, current, oldKey, old);
    // Added, not copied, so sessions already counted are kept: 4 and 10 give 14.
    addKey("social_net_session_number", current, "session_count", old);
    applySoundOptions(current);

    std::string episodeName = walkPackages(old);
    if (GameFlow* flow = gameFlow()) {
        // An old episode beyond the walk, such as 9 with "max_episode" 5, leaves the name empty,
        // and the first package of the chain is played instead.
        if (episodeName.empty()) {
            LogicGame& logic = flow->getLogicGame();
            const std::vector<std::string> chain = logic.getChain(logic.getFirstPackageName(), true);
            if (!chain.empty())
                episodeName = chain.front();
        }
        flow->setEpisodeToPlay(episodeName);
    }
    if (old->getBool("has_fan_pass"))
        addFree("mana", 500);
    // The regular save of changed values writes the configuration.
    return true;
}
