#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <string>

// The pieces of a request to the cloud table service: its date, its headers
// and the Atom entry that carries an entity.

// The time in UTC as "Tue, 14 Nov 2023 22:13:20 GMT", in English whatever the
// process locale.
std::string makeHttpDate(std::time_t seconds);

// The service's request headers for a body of that length ("Content-Length"
// only for a non-empty body). The "Host" header is left to the sender.
std::map<std::string, std::string> makeTableHeaders(size_t bodyLength, std::time_t now);

// One data property of an entity: "<d:NAME>VALUE</d:NAME>" with the value
// XML-escaped.
std::string makeTableProperty(const std::string& name, const std::string& value);

// The entity document: an Atom entry whose id is "http://" + idHost + the
// resource address, holding the properties text.
std::string makeAtomEntry(const std::string& idHost, const std::string& resourceAddress,
                          const std::string& properties);
