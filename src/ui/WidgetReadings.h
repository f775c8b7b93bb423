#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QuoteManager;

// A package's state as the counters and badges read it.
struct PackageReading {
    bool completed = false;
    bool unlocked = false;
    // Opened and total elements, the elements it came with left out.
    unsigned done = 0;
    unsigned total = 0;
    // The package's property "last_viewed_progress" (0 without it).
    int lastViewedProgress = 0;
};

// What the counters, badges and quotes read from the layers above the toolkit
// (the game model, the goods, the texts, the configuration). The application
// installs the answers when it is made; an answer not installed reads as none.
struct WidgetReadings {
    // The package of the name, or the current one for an empty name; false
    // when there is none.
    std::function<bool(const std::string& name, PackageReading& out)> package;
    // How many packages of the game type have their "new" mark set.
    std::function<int(const std::string& gameType)> newPackages;
    // The amount of the good of the name; false when the good does not exist.
    std::function<bool(const std::string& good, uint64_t& amount)> goodAmount;
    // A configuration flag.
    std::function<bool(const std::string& key)> configFlag;
    // The quotes and messages of the current language; null before they load.
    std::function<QuoteManager*()> quotes;
};

// Replaces every answer; an empty record removes them.
void setWidgetReadings(WidgetReadings readings);
const WidgetReadings& widgetReadings();

// The answers, each none when not installed.
bool readPackage(const std::string& name, PackageReading& out);
int readNewPackages(const std::string& gameType);
bool readGoodAmount(const std::string& good, uint64_t& amount);
bool readConfigFlag(const std::string& key);
QuoteManager* readQuotes();
