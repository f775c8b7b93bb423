#pragma once

#include <string>
#include <vector>

class Widget;

// The components of a "/"-separated widget path, each trimmed of spaces and
// tabs; empty components are dropped.
std::vector<std::string> splitPath(const std::string& path);

// Walks the components from `start`: "root" goes to the top-most ancestor,
// ".." to the parent (staying put without one), "*" makes the next name search
// all descendants, any other text finds a child of that name. Null for no
// start, no components or a name that is not found.
Widget* findWidgetByPath(const std::vector<std::string>& components, Widget* start);
