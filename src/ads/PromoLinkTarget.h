#pragma once

#include <string>

// The promoted game a promotion link leads to, as the statistics name it.
struct PromoLinkTarget {
    std::string platform;
    std::string store;
    std::string gameType;
    std::string gameId;
};
