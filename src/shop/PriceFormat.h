#pragma once

#include <cstdint>
#include <map>
#include <string>

// The shape of a store price text: what stands before the first and after the
// last of "+-1234567890", and the decimal separator ("" for none). Amounts in
// this shape count hundredths with a separator ("$0.99" is 99) and whole units
// without one ("29 руб." is 29).
struct PriceFormat {
    std::string prefix;
    std::string suffix;
    std::string separator;
};

// The format of a store price text. The first call lists the bundle's price
// folders ("price_localization", one folder per currency with a "prices.xml").
PriceFormat parsePriceFormat(const std::string& priceText);
// The amount moved up to the currency's next price point and written in the
// format ("---" for 0). Main thread (the point tables are cached unlocked).
std::string formatLocalPrice(const PriceFormat& format, uint64_t amount);
// The amount moved up to the smallest price point strictly above it; the
// format's separator follows the table's (see formatLocalPrice).
uint64_t roundToPricePoint(PriceFormat& format, uint64_t amount);
// The price folder of the format's currency; empty when it is not recognised.
std::string findPriceFolder(const PriceFormat& format);
// Reads a "prices.xml" into the cache under the currency key (prefix + suffix).
void loadPricePoints(const std::string& path, const std::string& currencyKey);
// The amount in the format, with at most one group separator.
std::string formatPriceAmount(const PriceFormat& format, uint64_t amount);

// The price points of a "prices.xml" text, by value (a repeated value keeps
// the last text); false when the text holds no "Prices" element. Bounded:
// files over 1 MiB give nothing.
bool parsePricePoints(const std::string& xml, std::map<float, std::string>& points);
// Forgets the cached tables and the price folders (tests, a new bundle).
void resetPriceLocalization();
