#pragma once

#include <cstdint>
#include <string>

class Config;

// The settings that hold a price or an amount, in one list, and the one rule
// their values follow (the amount rule of BalanceAmount): a price in mana, of
// a good or of an action ("price_..." keys other than the discounts' texts
// and the boss attack's description, "mana_for_open_episode",
// "fortune_spin_price"), is a whole number from 1 to the balance limit, so
// that nothing is sold for nothing or for a wrapped number; an amount a
// setting pays as a reward ("count_from_event_ad_mana_cost",
// "initgame_params_new_group_reward", "initgame_params_new_episode_reward")
// is one from 0. The configuration store merges such a value from its files
// or the server only when it follows the rule (`Config::parse`); the readers
// of a price read it through `readPrice`.
class ConfigAmounts {
public:
    enum class Kind { None, Price, Amount };

    static Kind kindOf(const std::string& key);
    // Whether `value` may stand under `key`: any value of a key of no kind.
    static bool follows(const std::string& key, const std::string& value);
    // The one line that refuses a value of `key` (the value itself stays out
    // of the log): "settings: the value of KEY is not a whole number from 1
    // (an amount: 0) to the limit; refused".
    static void logRefusal(const std::string& key);

    // The price the store holds under `key` (whatever the key's kind: a good
    // names the key of its price). False, with the refusal's line, when it is
    // no price (missing, empty, not a whole number from 1 to the limit), and
    // without a store: then nothing is sold, nor is a price shown.
    // `quiet` leaves the line out (a reader that shows the price each frame).
    static bool readPrice(const Config* config, const std::string& key, uint64_t& price, bool quiet = false);
};
