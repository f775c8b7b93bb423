#pragma once

#include <string>

// One request to a social network: what to do (`action`) and with what.
struct ShareInfo {
    std::string network;
    std::string message;
    std::string picture;
    std::string link;
    std::string action;
    std::string value;
    std::string tag;
};
