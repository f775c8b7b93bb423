#pragma once

#include "core/FactoryObject.h"

#include <set>
#include <string>

class Game;

// Brings every package save up to the current save version (2): a save
// without a version inherits its source package's progress or opens its start
// elements, and a version 1 save is read and written again. Products register
// a subclass under their game id followed by "SaveConverter" for their own
// one-off conversions.
class SaveConverterCommon : public im::FactoryObject {
public:
    ~SaveConverterCommon() override = default;

    // One step from `version`; true when another step must follow.
    virtual bool convertStep(int version, const std::string& package, Game* game);
    // The saves were just replaced by a downloaded archive.
    virtual void onSavesReplaced() {}
    virtual void convertProductSaves() {}

    // Every package of the game flow, in name order.
    void convertAllGames();
    void convertGame(const std::string& package, Game* game);

protected:
    static void inheritProgress(Game* game, Game* source);
    static void openStartElements(Game* game);

private:
    // The packages whose conversion is under way, so that packages inheriting
    // from each other end.
    std::set<std::string> converting_;
};
