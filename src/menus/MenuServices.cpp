/*
 * Keeps one replaceable callback through which menu code reaches the game flow.
 */
#include "menus/MenuServices.h"

#include <utility>

namespace menu_services {
namespace {

std::function<GameFlow*()>& gameFlowLookup()
{
    static std::function<GameFlow*()> lookup;
    return lookup;
}

} // namespace

void setGameFlowLookup(std::function<GameFlow*()> lookup)
{
    gameFlowLookup() = std::move(lookup);
}

GameFlow* gameFlow()
{
    // Calling an empty std::function throws, so an unset lookup gives null instead.
    return gameFlowLookup() ? gameFlowLookup()() : nullptr;
}

} // namespace menu_services
