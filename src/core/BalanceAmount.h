#pragma once

#include <cstdint>
#include <string>

class JsonNode;

// The largest amount a counted balance (mana, hints, keys, undos) holds: the
// largest signed 32-bit number, as bonus packs, their JSON and the boxes that
// show an amount count in those. A credit that would pass it stops there.
inline constexpr uint64_t kBalanceLimit = 2147483647;

// The one rule for an amount that reaches a balance from outside the game: a
// push gift, a server's answer, an offer wall's record, a stored pending
// credit. A credit is a whole number from 1 to the balance limit; a stored
// balance or total may also be 0. Anything else (a sign, a fraction, a number
// given as a text, a number past the limit or past 64 bits, nothing at all) is
// refused whole by the caller, with one log line (`logRefusal`): nothing is
// credited and nothing is taken.
class BalanceAmount {
public:
    // Decimal digits only, nothing around them. Leading zeros do not count:
    // "007" reads 7, and a text of any length reads by its value, so a
    // hundred zeros before "1" are 1 while "2147483648" is past the limit
    // however many zeros stand before it.
    static bool readCredit(const std::string& text, uint64_t& amount);
    static bool readStored(const std::string& text, uint64_t& amount);
    // A JSON integer known exactly (`JsonNode::asExactInteger`).
    static bool readCredit(const JsonNode& node, uint64_t& amount);
    static bool readStored(const JsonNode& node, uint64_t& amount);
    static bool isCredit(int64_t amount);

    // An amount a configuration value sets (a reward the server may change):
    // a stored amount, 0 paying nothing. False, with one log line naming the
    // key, for any other value.
    static bool readSetting(const std::string& key, const std::string& value, uint64_t& amount);

    // A running total of credits (what an offer wall has redeemed so far): a
    // whole number from 0 to the largest signed 64-bit one, digits only; in
    // JSON a text of digits or a whole number known exactly.
    static bool readTotal(const std::string& text, uint64_t& total);
    static bool readTotal(const JsonNode& node, uint64_t& total);

    // "<source>: <what> is not a whole number from 1 (0 when stored) to the
    // limit; refused". The amount itself stays out of the log.
    static void logRefusal(const char* source, const char* what, bool stored);

private:
    static bool inRange(uint64_t amount, bool stored);
};
