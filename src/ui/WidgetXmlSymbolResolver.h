#pragma once

#include "core/SymbolResolver.h"

#include <string>

class Widget;

// Resolves the symbols of widget, action, credits and game-file conditions:
// "$device.NAME" (a device query), "$config.KEY" (a configuration value),
// "$offers.doWeHaveOffers" and "$property.KEY" (a property of the bound widget
// or its ancestors). Text without "$" is returned as it is; any other symbol
// gives the empty text.
class WidgetXmlSymbolResolver : public SymbolResolver {
public:
    // `widget` (not owned) may be null: the unbound form of credits and the game file.
    explicit WidgetXmlSymbolResolver(Widget* widget = nullptr);

    std::string resolve(const std::string& symbol) override;

private:
    Widget* widget_ = nullptr;
};
