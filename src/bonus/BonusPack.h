#pragma once

// A named bundle of goods granted at once. Its contents come with the goods
// registry; until then a pack only marks that a product carries a bonus.
class BonusPack {
public:
    BonusPack() = default;
};
