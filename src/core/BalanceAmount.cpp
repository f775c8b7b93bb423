/*
 * Turns text, JSON numbers and setting values into unsigned amounts, refusing what falls outside
 * the permitted range. The text and JSON forms of `readStored` do the parsing, and the
 * `readCredit` forms call them and then also refuse zero. Totals take a separate path because they
 * may run up to the signed 64-bit maximum. Readers write their output argument only on success, so
 * a refused value leaves the caller's variable as it was.
 */
#include "core/BalanceAmount.h"

#include "core/Json.h"
#include "utils/ofUtils.h"

#include <cstdint>

bool BalanceAmount::inRange(uint64_t amount, bool stored)
{
    return (stored || amount != 0) && amount <= kBalanceLimit;
}

bool BalanceAmount::readStored(const std::string& text, uint64_t& amount)
{
    // Ten digits hold the limit; a longer number (leading zeros aside) is past it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // For "007" the first non-zero digit is at 2, leaving one significant digit. A text of zeros
    // only finds none, so the loop is skipped and the value stays 0.
    const size_t first = text.find_first_not_of('0');
    const size_t digits = first == std::string::npos ? 0 : text.size() - first;
    if (digits > 10)
        return false;
    uint64_t value = 0;
    for (size_t i = text.size() - digits; i < text.size(); ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Ten digits can still exceed the limit, as 9999999999 does, but they cannot overflow 64 bits.
    if (!inRange(value, true))
        return false;
    amount = value;
    return true;
}

bool BalanceAmount::readCredit(const std::string& text, uint64_t& amount)
{
    uint64_t value = 0;
    if (!readStored(text, value) || !inRange(value, false))
        return false;
    amount = value;
    return true;
}

bool BalanceAmount::readStored(const JsonNode& node, uint64_t& amount)
{
    int64_t value = 0;
    // The sign is tested before the cast, which would turn a negative number into a huge unsigned
    // one.
    if (!node.asExactInteger(value) || value < 0 || !inRange(static_cast<uint64_t>(value), true))
        return false;
    amount = static_cast<uint64_t>(value);
    return true;
}

bool BalanceAmount::readCredit(const JsonNode& node, uint64_t& amount)
{
    uint64_t value = 0;
    if (!readStored(node, value) || !inRange(value, false))
        return false;
    amount = value;
    return true;
}

bool BalanceAmount::readSetting(const std::string& key, const std::string& value, uint64_t& amount)
{
    if (readStored(value, amount))
        return true;
    logRefusal("settings", ("the value of " + key).c_str(), true);
    return false;
}

bool BalanceAmount::readTotal(const std::string& text, uint64_t& total)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so the product cannot overflow. With 922337203685477580 read
        // so far, a next digit 7 gives exactly INT64_MAX and passes, while 8 is refused.
        if (value > (static_cast<uint64_t>(INT64_MAX) - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    total = value;
    return true;
}

bool BalanceAmount::readTotal(const JsonNode& node, uint64_t& total)
{
    if (node.type() == JSON_STRING)
        return readTotal(node.asString(), total);
    int64_t value = 0;
    if (!node.asExactInteger(value) || value < 0)
        return false;
    total = static_cast<uint64_t>(value);
    return true;
}

bool BalanceAmount::isCredit(int64_t amount)
{
    return amount > 0 && inRange(static_cast<uint64_t>(amount), false);
}

void BalanceAmount::logRefusal(const char* source, const char* what, bool stored)
{
    ofLog(OF_LOG_WARNING, "%s: %s is not a whole number from %d to %llu; refused", source, what, stored ? 0 : 1,
          static_cast<unsigned long long>(kBalanceLimit));
}
