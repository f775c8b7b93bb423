#pragma once

#include <string>
#include <vector>

// The amounts from outside the game that no reader of an amount takes: a
// sign, 0, past the balance limit (2^31) or past 32 bits, a fraction, a word
// with letters. Each is refused whole, with one log line (a setting whose 0
// pays nothing aside).
inline const std::vector<std::string> kBadAmounts = {"-50", "0", "+50", "2147483648", "99999999999", "2.5", "50abc"};

// The amount as it stands in a JSON object: the number itself where JSON
// writes one so, else as a string.
inline std::string jsonAmount(const std::string& amount)
{
    const size_t first = !amount.empty() && amount[0] == '-' ? 1 : 0;
    const size_t point = amount.find('.');
    const std::string whole = amount.substr(first, point == std::string::npos ? std::string::npos : point - first);
    const std::string fraction = point == std::string::npos ? std::string() : amount.substr(point + 1);
    const bool digits = !whole.empty() && whole.find_first_not_of("0123456789") == std::string::npos &&
                        (whole.size() == 1 || whole[0] != '0') &&
                        (point == std::string::npos ||
                         (!fraction.empty() && fraction.find_first_not_of("0123456789") == std::string::npos));
    return digits ? amount : "\"" + amount + "\"";
}
