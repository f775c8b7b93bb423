/*
 * Reads an automation script into a list of commands, one per line, and checks their form before
 * anything is played. load reads the file and hands its text to parse, which cuts it into lines
 * for parseLine. The first bad line stops the work, empties the list and leaves an error naming
 * file and line. Most commands are split into fields, while "event" and "push" keep the rest of
 * their line as raw text because it may be JSON.
 */
#include "automation/Script.h"

#include "core/Json.h"
#include "core/StringUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

// 4,194,304 bytes; a file of exactly this size is still accepted.
const size_t kScriptMaxBytes = 4 * 1024 * 1024;

// The whole text must be used up, so "12px" fails. errno is cleared first because strtod sets it
// on overflow, as for "1e999", but does not reset it. NaN is the one value not equal to itself, so
// the last test rejects it.
bool scriptIsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno == 0 && value == value;
}

// Digits only, so signs and spaces fail. Nine digits give at most 999,999,999, which fits a 32-bit
// int, so the later atoi cannot overflow.
bool scriptIsCount(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The conditions `wait until` knows.
bool scriptIsWaitCondition(const std::string& word)
{
    return word == "tools" || word == "social" || word == "cloud" || word == "web";
}

// A "device" line: the service word and its fields.
bool scriptDeviceLineFits(const std::vector<std::string>& args)
{
    if (args.empty())
        return false;
    // The sizes below count the service word itself: "mail" with three fields makes 4.
    const std::string& what = args[0];
    if (what == "web" || what == "open" || what == "video")
        return args.size() == 2;
    if (what == "mail")
        return args.size() == 4;
    if (what == "notify")
        return args.size() == 4 && scriptIsCount(args[3]);
    return false;
}

} // namespace

namespace script_detail {

// The text of a JSON string token.
static bool readJsonText(const std::string& value, std::string& text)
{
    // The token is parsed as the single element of a list. The child count rejects a value that
    // would turn into several elements, and the type check one that is not a string.
    Json list("[" + value + "]");
    JsonNode item = list.root().at(0);
    if (list.root().childCount() != 1 || item.type() != JSON_STRING)
        return false;
    text = item.asString();
    return true;
}

// A JSON string standing alone ("Water,Water,Sea,\n"): its text.
bool readJsonString(const std::string& value, std::string& text)
{
    if (value.size() < 2 || value.front() != '"')
        return false;
    // One string token: its only unescaped quote after the first is the last character.
    for (size_t i = 1; i < value.size(); ++i) {
        // Steps over the escaped character, so \" does not end the string. In "a\"b" the scan
        // skips the inner quote and stops at the last one. In "a" "b" it stops at the second
        // quote, which is not the last character, and the value is refused.
        if (value[i] == '\\')
            ++i;
        else if (value[i] == '"')
            return i + 1 == value.size() && readJsonText(value, text);
    }
    return false;
}

// A decimal integer standing alone, within 64 bits.
bool readInteger(const std::string& value, int64_t& integer)
{
    const char* end = value.data() + value.size();
    int64_t read = 0;
    // from_chars takes no leading space or plus sign and reports a value beyond 64 bits. For
    // "12.5" it stops at the point, short of the end, so that is not an integer. `integer` changes
    // only on success.
    auto [stop, error] = std::from_chars(value.data(), end, read);
    if (error != std::errc() || stop != end)
        return false;
    integer = read;
    return true;
}

} // namespace script_detail

bool Script::load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::string text;
    // Room for one byte over the limit: if that byte is filled, the file is too large, and no more
    // than this is ever read.
    text.resize(kScriptMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kScriptMaxBytes) {
        error = path + ": the script is too large";
        return false;
    }
    return parse(text, path, error);
}

bool Script::parse(const std::string& text, const std::string& fileName, std::string& error)
{
    // Set before the first line is parsed, because where() puts it into the error text.
    fileName_ = fileName;
    commands_.clear();
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Counts blank lines too and starts at 1, so it matches the line number an editor shows.
        ++number;
        if (!parseLine(line, number, error)) {
            // A script is taken whole or not at all: the lines before the bad one are dropped as
            // well.
            commands_.clear();
            return false;
        }
        // Steps past the line feed. A last line without one has its end at the text's size, so
        // this goes beyond it and ends the loop.
        start = end + 1;
    }
    return true;
}

// Gives, for example, "run.txt:12: wait needs a number of steps".
std::string Script::where(const ScriptCommand& command, const std::string& message) const
{
    return fileName_ + ":" + std::to_string(command.line) + ": " + message;
}

bool Script::parseLine(const std::string& line, int number, std::string& error)
{
    ScriptCommand command;
    command.line = number;
    auto fail = [&](const std::string& message) {
        error = where(command, message);
        return false;
    };
    // Fields are separated by spaces and tabs; a field in double quotes may
    // hold spaces ("White russian"), \" and \\. The JSON of `event` is taken
    // from the line as it is.
    std::vector<std::string> tokens;
    std::string tokenError;
    // The result is not acted on yet: JSON after "event" or "push" may break the quoting rules for
    // fields, so a split error counts only for the other commands.
    bool split = splitFields(line, tokens, tokenError);
    std::string first;
    std::istringstream(line) >> first;
    bool isEvent = first == "event" || first == "push";
    if (!split && !isEvent)
        return fail(tokenError);
    // A line that leaves no fields is accepted and adds no command.
    if (!isEvent && tokens.empty())
        return true;
    // Some texts are passed on later as C strings, the name in "stat" for one, and a NUL would cut
    // them short.
    for (char c : line)
        if (c == '\0')
            return fail("unexpected NUL character");
    command.word = isEvent ? first : tokens[0];
    const std::string& w = command.word;
    if (w == "push") {
        // "push token HEX", "push token -" (no token) or "push JSON": the
        // payload is the rest of the line, comments included.
        std::istringstream in(line);
        std::string word, token, value, extra;
        in >> word >> token;
        if (token == "token") {
            in >> value >> extra;
            // A missing value, a second one, or any character outside 0-9 and a-f is refused. The
            // lone "-" passes and is stored as an empty token.
            if (value.empty() || !extra.empty() ||
                (value != "-" && value.find_first_not_of("0123456789abcdef") != std::string::npos))
                return fail("push token needs lower-case hexadecimal digits or -");
            command.args = {"token", value == "-" ? std::string() : value};
            commands_.push_back(command);
            return true;
        }
        // "push" is the first word of the line, so the first match is the command itself and not a
        // "push" inside the payload.
        std::string rest = line.substr(line.find("push") + 4);
        size_t start = rest.find_first_not_of(" \t");
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.pop_back();
        // Only the opening brace is checked here; the command's handler parses the JSON when it is
        // played.
        if (rest.empty() || rest[0] != '{')
            return fail("push needs a JSON payload, or token HEX");
        command.rest = rest;
        commands_.push_back(command);
        return true;
    }
    if (w == "event") {
        // The JSON is the rest of the line after the name, comments included.
        std::istringstream in(line);
        std::string word, name;
        in >> word >> name;
        if (name.empty() || name[0] == '#')
            return fail("event needs a name");
        command.args.push_back(name);
        std::string rest;
        std::getline(in, rest);
        size_t first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos ? std::string() : rest.substr(first);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();
        // A '#' right after the name starts a comment, so the event carries no data. Further on in
        // the line it stays part of the value.
        if (!rest.empty() && rest[0] == '#')
            rest.clear();
        command.rest = rest;
        if (rest.empty()) {
            command.data = ScriptCommand::Data::None;
        } else if (rest[0] == '"') {
            if (!script_detail::readJsonString(rest, command.text))
                return fail("event: a text value is one JSON string");
            command.data = ScriptCommand::Data::Text;
        } else if (script_detail::readInteger(rest, command.integer)) {
            // The form decides the kind: "event foo 42" has the integer 42, a value starting with
            // a quote must be one JSON string, and anything else, such as 12.5 or an object, is
            // kept in `rest` as a document without being parsed here.
            command.data = ScriptCommand::Data::Integer;
        } else {
            command.data = ScriptCommand::Data::Document;
        }
        commands_.push_back(command);
        return true;
    }
    command.args.assign(tokens.begin() + 1, tokens.end());
    size_t n = command.args.size();
    if (w == "wait") {
        if (n >= 1 && command.args[0] == "until") {
            // With no third argument there is no bound to check; with one it must be 1 to 600, so
            // "wait until web 30" passes and a bound of 0 or 601 fails.
            bool bound = n == 2 || (n == 3 && scriptIsCount(command.args[2]) && std::atoi(command.args[2].c_str()) > 0 &&
                                    std::atoi(command.args[2].c_str()) <= 600);
            if (n < 2 || n > 3 || !scriptIsWaitCondition(command.args[1]) || !bound)
                return fail("wait until needs tools and an optional bound of 1 to 600 seconds");
        } else if (n != 1 || !scriptIsCount(command.args[0])) {
            return fail("wait needs a number of steps");
        }
    } else if (w == "down" || w == "move" || w == "up" || w == "tap" || w == "hover") {
        if (n != 2 || !scriptIsNumber(command.args[0]) || !scriptIsNumber(command.args[1]))
            return fail(w + " needs X and Y");
    } else if (w == "wheel") {
        if (n != 2 || !scriptIsNumber(command.args[0]) || !scriptIsNumber(command.args[1]))
            return fail("wheel needs DX and DY");
    } else if (w == "key") {
        // "back", or one printable character other than a space.
        if (n != 1 || (command.args[0] != "back" &&
                       (command.args[0].size() != 1 || command.args[0][0] <= ' ' || command.args[0][0] > '~')))
            return fail("key takes back or one printable character");
    } else if (w == "cmd") {
        if (n < 2)
            return fail("cmd needs a handler and a word");
    } else if (w == "dialog") {
        if (n < 1 || n > 2 || (n == 2 && !scriptIsCount(command.args[1])))
            return fail("dialog needs a layout file and an optional numeric tag");
    } else if (w == "react") {
        if (n != 3)
            return fail("react needs a package and two elements");
    } else if (w == "focus") {
        if (n != 1 || (command.args[0] != "lost" && command.args[0] != "gained"))
            return fail("focus takes lost or gained");
    } else if (w == "memory") {
        if (n != 1 || command.args[0] != "warning")
            return fail("memory takes warning");
    } else if (w == "screenshot" || w == "dump") {
        // The "dump" handler relies on this check when it reads its first argument.
        if (n != 1)
            return fail(w + " needs a file name");
    } else if (w == "device") {
        if (!scriptDeviceLineFits(command.args))
            return fail("device takes web URL, open NAME, video FILE, mail TO SUBJECT BODY or notify TEXT ACTION SECONDS");
    } else if (w == "clock") {
        const std::string& step = n == 1 ? command.args[0] : std::string();
        // The plus sign is required, so the clock cannot be set back. Sizes 2 to 12 mean one to
        // eleven digits after it: "+3600" is an hour, and the largest value needs more than 32
        // bits.
        if (n != 1 || step.size() < 2 || step.size() > 12 || step[0] != '+' ||
            step.find_first_not_of("0123456789", 1) != std::string::npos)
            return fail("clock takes +SECONDS, a whole number of seconds to move the wall clock forward");
    } else if (w == "stat") {
        if (n < 1 || n > 2 || command.args[0].empty())
            return fail("stat needs a statistics name and an optional amount");
    } else if (w == "quit" || w == "swipe-move" || w == "dismiss") {
        if (n != 0)
            return fail(w + " takes nothing");
    } else {
        // A misspelt command is found while loading, before any command of the script has run.
        return fail("unknown command " + w);
    }
    commands_.push_back(command);
    return true;
}
