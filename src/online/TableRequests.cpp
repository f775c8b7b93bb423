/*
 * Builds the text parts of a table service request as plain strings and a header map; nothing is
 * sent from here. Property texts made one by one are joined by the caller and passed to
 * makeAtomEntry(), and the length of the finished body then goes into makeTableHeaders().
 */
#include "online/TableRequests.h"

#include <locale.h>

#include <cstdio>
#include <ctime>

std::string makeHttpDate(std::time_t seconds)
{
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[128] = {0};
    // A "C" locale object keeps the day and month names English without
    // touching the process locale.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // Without the locale object no English date can be guaranteed, so the result is empty and the
    // "x-ms-date" header carries an empty value.
    if (c == static_cast<locale_t>(0))
        return std::string();
    // In the "C" locale %X gives HH:MM:SS, which is why the format depends on the locale object
    // above.
    strftime_l(buffer, sizeof buffer, "%a, %d %b %Y %X GMT", &utc, c);
    freelocale(c);
    return buffer;
}

std::map<std::string, std::string> makeTableHeaders(size_t bodyLength, std::time_t now)
{
    std::map<std::string, std::string> headers = {
        {"DataServiceVersion", "1.0;NetFx"},
        {"MaxDataServiceVersion", "2.0;NetFx"},
        {"x-ms-version", "2012-02-12"},
        {"x-ms-date", makeHttpDate(now)},
        {"Accept", "application/atom+xml,application/xml"},
        {"Accept-Charset", "UTF-8"},
        {"Content-Type", "application/atom+xml"},
        {"If-None-Match", ""},
    };
    if (bodyLength > 0)
        headers["Content-Length"] = std::to_string(bodyLength);
    return headers;
}

// Only the value is escaped. The name goes into both tags as it is, so it must already be a valid
// XML name.
std::string makeTableProperty(const std::string& name, const std::string& value)
{
    std::string text = "<d:" + name + ">";
    // Escaping in one pass over the input keeps the "&" of an inserted entity from being escaped
    // again, as repeated replacing over the whole text could do.
    for (char c : value) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        case '\'': text += "&apos;"; break;
        default: text += c;
        }
    }
    return text + "</d:" + name + ">";
}

// The properties text is inserted unescaped because it is markup already; pass it the output of
// makeTableProperty(). The host and address are not escaped either.
std::string makeAtomEntry(const std::string& idHost, const std::string& resourceAddress,
                          const std::string& properties)
{
    std::string entry;
    entry += "<?xml version=\"1.0\" encoding=\"utf-8\"?> ";
    entry += "<entry xmlns:d=\"http://schemas.microsoft.com/ado/2007/08/dataservices\" "
             "xmlns:m=\"http://schemas.microsoft.com/ado/2007/08/dataservices/metadata\" "
             "xmlns=\"http://www.w3.org/2005/Atom\"> ";
    entry += "<title /> ";
    entry += "<author><name /></author> ";
    entry += "<updated>2013-05-08T10:52:33.7618995Z</updated> ";
    entry += "<id>http://" + idHost + resourceAddress + "</id> ";
    entry += "<content type=\"application/xml\"><m:properties>" + properties + "</m:properties></content> ";
    entry += "</entry>";
    return entry;
}
