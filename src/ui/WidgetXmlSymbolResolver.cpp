/*
 * Turns a "$source.name" symbol of a condition into its present value. resolve cuts the text at
 * the first dot and picks the source; device, configuration and offers are looked up through
 * global instances at each call, while properties start from the bound widget. Without an
 * installed device or configuration the result is empty, but offers then answer "false".
 */
#include "ui/WidgetXmlSymbolResolver.h"

#include "core/Config.h"
#include "core/Device.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"

WidgetXmlSymbolResolver::WidgetXmlSymbolResolver(Widget* widget) : widget_(widget) {}

std::string WidgetXmlSymbolResolver::resolve(const std::string& symbol)
{
    if (symbol.empty() || symbol[0] != '$')
        return symbol;
    size_t dot = symbol.find('.');
    // Only the first dot separates: "$config.ui.speed" has it at index 7, giving the source
    // "config" and the name "ui.speed". Without a dot the whole rest is the source and the name is
    // empty.
    std::string source = symbol.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    std::string name = dot == std::string::npos ? std::string() : symbol.substr(dot + 1);

    if (source == "device") {
        Device* device = Device::instance();
        return device != nullptr ? device->queryValue(name) : std::string();
    }
    if (source == "config") {
        WidgetServices* services = WidgetServices::instance();
        Config* config = services != nullptr ? services->getConfig() : nullptr;
        return config != nullptr ? config->getString(name) : std::string();
    }
    if (source == "offers" && name == "doWeHaveOffers") {
        WidgetServices* services = WidgetServices::instance();
        bool offers = services != nullptr && services->hasRunningOffers();
        return offers ? "true" : "false";
    }
    if (source == "property" && widget_ != nullptr)
        return getPropertyUpwards(widget_, name);
    return std::string();
}
