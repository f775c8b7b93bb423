#pragma once

#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

// A named request with string parameters for the handler registered under
// `handler` ("" is the application).
struct Command {
    Command() = default;
    Command(std::string word, std::vector<std::string> parameters, std::string handlerName)
        : cmd(std::move(word)), params(std::move(parameters)), handler(std::move(handlerName))
    {
    }
    Command(std::string word, std::vector<std::string> parameters, std::string handlerName, std::string tagName)
        : cmd(std::move(word)), params(std::move(parameters)), handler(std::move(handlerName)), tag(std::move(tagName))
    {
    }

    std::string id;
    std::string cmd;
    std::vector<std::string> params;
    std::string handler;
    // Compared with the owner's state: a button in a named state runs only the
    // commands of that tag.
    std::string tag;
    // Set by the owner once it has run the command.
    bool completed = false;
};

// Reads one command from `element` ("cmd", "param", "handler", "Param" children
// with "value", "tag", "id") and appends it; an element without "cmd" adds nothing.
void readCommandFromXml(const TiXmlElement* element, std::vector<Command>& commands);
// Reads a command from every child element named `tag`, in document order.
void readCommandsFromXml(const std::string& tag, const TiXmlElement* element, std::vector<Command>& commands);
