#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One command of a test script.
struct ScriptCommand {
    int line = 0;
    std::string word;
    std::vector<std::string> args; // the tokens after the word
    std::string rest;              // `event`: the JSON text after the name, if any; `push`: the payload
    // `event`: the kind of data its value gives (none, a JSON string's text,
    // a decimal integer, or the document in `rest`).
    enum class Data { None, Text, Integer, Document };
    Data data = Data::None;
    std::string text;
    int64_t integer = 0;
};

// A script of the desktop program: one command a line, fields separated by
// spaces or tabs; a field in double quotes ("White russian") may hold spaces,
// and a backslash before a quote or a backslash stands for it. "#" starting a
// field starts a comment (not inside quotes or the JSON of `event`). Every line is checked when the script loads; the
// first bad one gives "FILE:LINE: message".
class Script {
public:
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& fileName, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::string& fileName() const { return fileName_; }
    // "FILE:LINE: message" for a command.
    std::string where(const ScriptCommand& command, const std::string& message) const;

private:
    bool parseLine(const std::string& line, int number, std::string& error);

    std::string fileName_;
    std::vector<ScriptCommand> commands_;
};

namespace script_detail {
// A JSON string standing alone ("Water,Water,Sea,\n"): its text.
bool readJsonString(const std::string& value, std::string& text);
// A decimal integer standing alone, within 64 bits.
bool readInteger(const std::string& value, int64_t& integer);
} // namespace script_detail
