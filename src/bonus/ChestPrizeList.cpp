#include "bonus/ChestPrizeList.h"

#include "core/BalanceAmount.h"
#include "math/ofMath.h"
#include "utils/ofUtils.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// A prize's amount reaches a balance: it follows the amount rule, or the prize
// is left out with one log line.
bool readAmount(const std::string& word, const char* key, int64_t& value)
{
    uint64_t amount = 0;
    if (!BalanceAmount::readCredit(word, amount)) {
        BalanceAmount::logRefusal("chest", (std::string("the amount of a prize in ") + key).c_str(), false);
        return false;
    }
    value = static_cast<int64_t>(amount);
    return true;
}

// A whole decimal number, a sign allowed, making up the whole word (of any
// length).
bool isWholeNumber(const std::string& word)
{
    const size_t digits = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    return word.size() > digits && word.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A whole decimal number making up the whole word.
bool readNumber(const std::string& word, int64_t& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (errno == ERANGE || end == word.c_str() || *end != '\0')
        return false;
    value = parsed;
    return true;
}

} // namespace

ChestPrizeList::Prize ChestPrizeList::readSingle(const std::string& text)
{
    std::istringstream words(text);
    Prize prize;
    std::string name;
    std::string amount;
    if (!(words >> name >> amount)) {
        ofLog(OF_LOG_WARNING, "chest: chest_first_time_bonus names no good with an amount; nothing granted");
        return prize;
    }
    if (readAmount(amount, "chest_first_time_bonus", prize.amount))
        prize.name = name;
    else
        prize.amount = 0;
    return prize;
}

ChestPrizeList ChestPrizeList::read(const std::string& text)
{
    ChestPrizeList list;
    std::istringstream words(text);
    std::string name;
    std::string weightWord;
    std::string amountWord;
    int64_t total = 0;
    while (words >> name) {
        int64_t weight = 0;
        int64_t amount = 0;
        if (!(words >> weightWord) || !readNumber(weightWord, weight))
            break;
        if (!(words >> amountWord))
            break;
        // A word that is no whole number ends the list there; a whole number
        // that is no credit (a sign, 0, past the limit) leaves its prize out.
        if (!isWholeNumber(amountWord)) {
            ofLog(OF_LOG_WARNING, "chest: an amount in chest_bonuses is not a whole number; the prize list ends there");
            break;
        }
        if (!readAmount(amountWord, "chest_bonuses", amount))
            continue;
        // Weights past the 64-bit range hold at its end.
        if (__builtin_add_overflow(total, weight, &total))
            total = weight > 0 ? INT64_MAX : INT64_MIN;
        list.prizes_.push_back(Prize{name, amount, total});
    }
    return list;
}

ChestPrizeList::Prize ChestPrizeList::pick(double r) const
{
    if (prizes_.empty())
        return Prize();
    int64_t previous = 0;
    for (const Prize& prize : prizes_) {
        if (static_cast<double>(previous) < r && r <= static_cast<double>(prize.cumulativeWeight))
            return prize;
        previous = prize.cumulativeWeight;
    }
    return prizes_.front();
}

ChestPrizeList::Prize ChestPrizeList::draw() const
{
    return pick(static_cast<double>(ofRandom(1.0f, static_cast<float>(getTotalWeight()))));
}
