#pragma once

#include "ads/PromoLinkTarget.h"

#include <cstdint>
#include <string>
#include <vector>

class PromoEntry;

// What a promotion entry says about itself: its two priorities and the parts
// of its "content" in list order. Every slot reads an entry through this and
// keeps the parts it knows.
struct PromoEntryContent {
    struct Part {
        // "file", "url", "text", "param".
        std::string type;
        std::string name;
        // A file's key in the entry: its "path" followed by its "filename".
        std::string fileKey;
        // A link's address and the parts its statistics carry.
        std::string url;
        PromoLinkTarget target;
        // A text's "text".
        std::string text;
        // A parameter's "value", as text and as a credit
        // (`BalanceAmount::readCredit`; 0 when it is none).
        std::string valueText;
        uint64_t valueCredit = 0;
    };

    int32_t verticalPriority = 0;
    int32_t horizontalPriority = 0;
    std::vector<Part> parts;

    static PromoEntryContent read(const PromoEntry& entry);
};
