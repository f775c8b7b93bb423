#pragma once

#include <string>

// The address of a shared post: the social application's page with the post
// type made of the short game id, the platform and the game type (lower case).
std::string makeSharePostLink();
