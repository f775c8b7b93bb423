#pragma once

#include <functional>

class GameFlow;

// What the menus' widgets ask of the program above them, installed by the
// application when it is made and taken back when it goes. Main thread only.
namespace menu_services {

void setGameFlowLookup(std::function<GameFlow*()> lookup);
// The running program's game flow; null without one.
GameFlow* gameFlow();

} // namespace menu_services
