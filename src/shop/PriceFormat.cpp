/*
 * Moves an amount to one of its currency's price points and prints it in the shape of the store's
 * own price text. parsePriceFormat must run first: besides splitting the text it creates the
 * folder service, without which findPriceFolder answers with an empty path. formatLocalPrice then
 * has roundToPricePoint look up the table under prefix plus suffix, loading it when it is not
 * cached, and hands the amount and the adjusted format to formatPriceAmount. Where no table is
 * found, the amount is not moved to a price point.
 */
#include "shop/PriceFormat.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "resources/Localization.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>
#include <memory>
#include <tinyxml.h>

namespace {

constexpr const char* kPriceCharacters = "+-1234567890";
constexpr size_t kPricesFileLimit = 1 << 20;

// The currencies' price points by key (prefix + suffix); a currency without
// a table has no entry. Read and written on the main thread only.
std::map<std::string, std::map<float, std::string>>& pricePointTables()
{
    static std::map<std::string, std::map<float, std::string>> tables;
    return tables;
}

// The price folders: a second localisation service whose languages are the
// currency folders of "price_localization" that hold a "prices.xml".
std::unique_ptr<Localization>& priceFolders()
{
    static std::unique_ptr<Localization> folders;
    return folders;
}

bool priceContains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string priceTrimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

PriceFormat parsePriceFormat(const std::string& priceText)
{
    std::unique_ptr<Localization>& folders = priceFolders();
    if (folders == nullptr) {
        folders = std::make_unique<Localization>(std::string(), "EN");
        folders->setMainFileName("prices.xml");
        folders->setRootFolder(ScreenServices::dataPath("price_localization"));
    }
    PriceFormat format;
    size_t first = priceText.find_first_of(kPriceCharacters);
    size_t last = priceText.find_last_of(kPriceCharacters);
    if (first == std::string::npos) {
        format.suffix = priceText;
        return format;
    }
    format.prefix = priceText.substr(0, first);
    format.suffix = priceText.substr(last + 1);
    size_t lastDigit = priceText.find_last_of("0123456789");
    if (lastDigit == std::string::npos)
        return format;
    // A mark counts as decimal only with one or two digits after it: in "$0.99" the dot is at 2
    // and the last digit at 4, so it does; in "$1,000" the distance is 3, so the comma is not
    // kept. Searching back from the last digit leaves out the dot that ends "руб.".
    size_t separator = priceText.find_last_of(",.:", lastDigit);
    if (separator != std::string::npos && lastDigit - separator <= 2)
        format.separator = priceText.substr(separator, 1);
    return format;
}

std::string findPriceFolder(const PriceFormat& format)
{
    const std::string& prefix = format.prefix;
    const std::string& suffix = format.suffix;
    auto prefixHas = [&](const char* part) { return suffix.empty() && priceContains(prefix, part); };
    auto suffixHas = [&](const char* part) { return prefix.empty() && priceContains(suffix, part); };
    // The checks are not exclusive and the last match wins, so their order matters: "CN¥" also
    // contains "¥" and is first set to ja, then to zh-Hans. Each check needs the other side of the
    // number to be empty, so a text with marks on both sides finds no folder.
    std::string code;
    if (prefix == "$" && suffix.empty())
        code = "en";
    if (suffixHas("р") || suffixHas("руб") || prefixHas("RUB"))
        code = "ru";
    if (suffixHas("€"))
        code = "de";
    if (prefixHas("£"))
        code = "uk";
    if (prefixHas("¥"))
        code = "ja";
    if (prefixHas("CN¥"))
        code = "zh-Hans";
    if (prefixHas("₪"))
        code = "is";
    if (prefixHas("AED"))
        code = "uae";
    if (prefixHas("SAR"))
        code = "sa";
    if (prefixHas("IDR"))
        code = "id";
    if (prefixHas("₨"))
        code = "in";
    // A lone "R" (the rand); longer codes with an R keep their own folders.
    if (suffix.empty() && priceTrimmed(prefix) == "R")
        code = "za";
    if (suffixHas("TRY"))
        code = "tr";
    if (prefixHas("NT$"))
        code = "tw";
    if (suffixHas("DKK"))
        code = "dk";
    if (suffixHas("kr"))
        code = "sv";
    if (prefixHas("NOK"))
        code = "no";
    if (prefixHas("CHF"))
        code = "ch";
    if (code.empty())
        return std::string();
    std::unique_ptr<Localization>& folders = priceFolders();
    return folders != nullptr ? folders->getLanguageFolder(code) : std::string();
}

bool parsePricePoints(const std::string& xml, std::map<float, std::string>& points)
{
    points.clear();
    if (xml.size() > kPricesFileLimit)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, xml, "prices.xml"))
        return false;
    const TiXmlElement* root = document.FirstChildElement("Prices");
    if (root == nullptr)
        return false;
    for (const TiXmlElement* price = root->FirstChildElement("Price"); price != nullptr;
         price = price->NextSiblingElement("Price")) {
        const char* raw = price->GetText();
        if (raw == nullptr)
            continue;
        std::string text = raw;
        std::string digits = text;
        // Dropping the first mark turns "0.99" into "099", stored as 99 hundredths, while "29" is
        // stored as 29. A text with a second mark, such as "1,299.00", still fails the digit check
        // and is skipped.
        size_t separator = digits.find_first_of(",.:");
        if (separator != std::string::npos)
            digits.erase(separator, 1);
        // At most 18 digits keeps the number within 64 bits, so stoull cannot throw.
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        points[static_cast<float>(std::stoull(digits))] = text;
    }
    return true;
}

void loadPricePoints(const std::string& path, const std::string& currencyKey)
{
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(path, text))
        return;
    // Parsed into a local map so that a bad file leaves the cached table alone; an empty result is
    // not stored either, since roundToPricePoint reads the first entry of whatever table it finds.
    std::map<float, std::string> points;
    if (!parsePricePoints(text, points)) {
        ofLog(OF_LOG_WARNING, "prices: %s is unreadable; prices keep the store's amounts", path.c_str());
        return;
    }
    if (!points.empty())
        pricePointTables()[currencyKey] = std::move(points);
}

uint64_t roundToPricePoint(PriceFormat& format, uint64_t amount)
{
    std::string key = format.prefix + format.suffix;
    auto& tables = pricePointTables();
    auto table = tables.find(key);
    if (table == tables.end()) {
        std::string folder = findPriceFolder(format);
        if (!folder.empty())
            loadPricePoints(folder + "/prices.xml", key);
        table = tables.find(key);
        if (table == tables.end())
            return amount;
    }
    const std::string& smallest = table->second.begin()->second;
    bool tableHasDecimals = priceContains(smallest, ".") || priceContains(smallest, ":");
    // The amount must be in the table's unit before the search. A whole price of 29 against a
    // table with decimals becomes 2900, capped instead of wrapping round; the format gains a
    // separator, so it still prints as 29.00 if no point lies above.
    if (format.separator.empty() && tableHasDecimals) {
        amount = amount > UINT64_MAX / 100 ? UINT64_MAX : amount * 100;
        format.separator = priceContains(format.suffix, "kr") ? ":" : ".";
    }
    // The other way round, 2999 hundredths against a whole-unit table become 29; the rest is cut
    // off.
    if (format.separator.find_first_of(",.:") != std::string::npos && !tableHasDecimals) {
        format.separator.clear();
        amount /= 100;
    }
    // With points 99 and 199, an amount of 150 moves to 199, while 250, beyond the last point,
    // stays 250.
    auto above = table->second.upper_bound(static_cast<float>(amount));
    if (above != table->second.end())
        amount = static_cast<uint64_t>(above->first);
    return amount;
}

std::string formatPriceAmount(const PriceFormat& format, uint64_t amount)
{
    bool decimals = !format.separator.empty();
    uint64_t whole = decimals ? amount / 100 : amount;
    std::string text;
    if (whole < 1000) {
        text = format.prefix + std::to_string(whole);
    } else {
        const char* group = priceContains(format.suffix, "р") ? " " : ",";
        // Only one separator is placed: 1234567 whole units print as 1234,567. The {:03} keeps the
        // zeros, so 1005 gives 1,005 and not 1,5.
        text = fmt::format("{}{}{}{:03}", format.prefix, whole / 1000, group, whole % 1000);
    }
    if (decimals)
        return fmt::format("{}{}{:02}{}", text, format.separator, amount % 100, format.suffix);
    return text + format.suffix;
}

std::string formatLocalPrice(const PriceFormat& format, uint64_t amount)
{
    if (amount == 0)
        return "---";
    PriceFormat shaped = format;
    uint64_t rounded = roundToPricePoint(shaped, amount);
    // The rounded amount passes through a single-precision number.
    float point = static_cast<float>(rounded);
    // Casting a float of 2^64 or more back to uint64_t is undefined, and the largest amount rounds
    // to exactly that; such values skip the cast.
    uint64_t shown = point >= 1.8e19f ? rounded : static_cast<uint64_t>(point);
    return formatPriceAmount(shaped, shown);
}

void resetPriceLocalization()
{
    pricePointTables().clear();
    priceFolders().reset();
}
