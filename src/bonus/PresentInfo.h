#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// The presents' file in the bundle.
inline constexpr const char* kPresentFile = "data/present.xml";

// One present of "data/present.xml": a good and an amount, granted once on a
// package's game screen ("gameID" set) or every "openedNumber" occurrences of
// an event on a game screen of the right game type.
struct PresentInfo {
    // Reads the fields from the child elements' texts; missing ones keep the
    // defaults. The quantity is a credit (`BalanceAmount::readCredit`, white
    // space around it allowed): any other text reads 0, with one log line,
    // and the present grants nothing.
    void load(const TiXmlElement* element);

    std::string infoID;
    std::string gameType;
    bool enabled = true;
    std::string format;
    std::string name;
    std::string title;
    std::string icon;
    std::string rewards;
    // 0 for none; else 1 to the balance limit.
    int64_t quantity = 0;
    std::string event;
    int32_t openedNumber = 0;
    std::string gameID;
};
