/*
 * Cuts a path into steps and follows them through a widget tree. splitPath makes the cleaned list
 * and findWidgetByPath takes it one step at a time, carrying the widget reached so far. Because
 * the two are separate, a path can be split once and walked from several starting widgets.
 */
#include "ui/WidgetPath.h"

#include "core/StringUtils.h"
#include "ui/Widget.h"

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> components;
    splitString(components, path, "/", true);
    // The splitter keeps a piece made only of blanks as it is: such a piece
    // names nothing, like an empty one.
    std::vector<std::string> kept;
    kept.reserve(components.size());
    for (std::string& component : components)
        if (component.find_first_not_of(" \t") != std::string::npos)
            kept.push_back(std::move(component));
    return kept;
}

Widget* findWidgetByPath(const std::vector<std::string>& components, Widget* start)
{
    if (start == nullptr || components.empty())
        return nullptr;
    Widget* current = start;
    bool anyDepth = false;
    for (const std::string& component : components) {
        if (component == "root") {
            current = current->getRoot();
        } else if (component == "..") {
            if (current->getParent() != nullptr)
                current = current->getParent();
        } else if (component == "*") {
            anyDepth = true;
            continue;
        } else {
            current = current->findChild(component, anyDepth);
            anyDepth = false;
        }
        if (current == nullptr)
            return nullptr;
    }
    return current;
}
