#pragma once

#include <string>

// Replaces the "$" symbols of a condition expression by values of the running
// system.
class SymbolResolver {
public:
    virtual ~SymbolResolver() = default;
    virtual std::string resolve(const std::string& symbol) = 0;
};
