#pragma once

class Game;

// Registers the condition classes of episode scripts and condition widgets with
// the object factory under their class names. Each name is registered once per
// process; calling this again registers nothing.
void registerConditionClasses();

namespace Conditions {

// The game the conditions test: the game flow's current game, null without an
// application or a current game.
Game* currentGame();

} // namespace Conditions
