#pragma once

#include <string>

class Commodity;

// A good answered under a name before the registry is asked (not owned; a null
// good removes the name). Tests put a good of their own in front of the
// registry with it; the program never sets one.
void setCommodityOverride(const std::string& name, Commodity* good);
Commodity* findCommodityOverride(const std::string& name);
