#pragma once

class Game;

// Makes the mini-game's package current and answers its game; null, with one
// log line naming `who`, when the bundle has no such package.
Game* takeMiniGamePackage(const char* package, const char* who);
