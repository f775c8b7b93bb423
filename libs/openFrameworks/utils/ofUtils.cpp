/*
 * Gathers the process-wide helpers for time, data paths, text conversion and logging. Elapsed time
 * is the difference between a stored start and ofGetSystemTime, which reads either the installed
 * source or the real clock. Path building and its settings share a root string and a disable flag
 * that no lock guards. The formatted log call builds its text with the va_list builder and hands
 * it to the string overload, which writes the line; its time stamp comes from the real clock even
 * when another source is installed.
 */
#include "utils/ofUtils.h"

#include "types/ofPoint.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<ofSystemTimeSource> systemTimeSource{nullptr};

unsigned long long realSystemTimeMillis()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    const unsigned long long micros =
        static_cast<unsigned long long>(now.tv_sec) * 1000000ULL + static_cast<unsigned long long>(now.tv_usec);
    return micros / 1000ULL;
}

// A function-local static is built on first use, so static initialisers in other source files can
// already call this.
std::string& dataRoot()
{
    static std::string root = "data/";
    return root;
}

bool dataPathDisabled = false;
// Read during static initialisation; systemTimeSource is constant-initialised, so it is ready by
// then.
unsigned long long elapsedStart = ofGetSystemTime();
const int kLogThreshold = OF_LOG_WARNING;

// A level outside 0 to 4 gives an empty name instead of reading past the table; level 7 still
// passes the threshold and is logged without a name.
const char* levelName(int level)
{
    static const char* const names[] = {"OF_VERBOSE", "OF_NOTICE", "OF_WARNING", "OF_ERROR", "OF_FATAL_ERROR"};
    return level >= 0 && level <= OF_LOG_FATAL_ERROR ? names[level] : "";
}

} // namespace

unsigned long long ofGetSystemTime()
{
    // Acquire pairs with the release in ofSetSystemTimeSource: what the installing thread wrote
    // before the call is visible when the source runs here.
    const ofSystemTimeSource source = systemTimeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : realSystemTimeMillis();
}

void ofSetSystemTimeSource(ofSystemTimeSource source)
{
    systemTimeSource.store(source, std::memory_order_release);
}

// Start and current time must come from the same clock, so a change of source calls for a reset.
void ofResetElapsedTimeCounter()
{
    elapsedStart = ofGetSystemTime();
}

float ofGetElapsedTimef()
{
    // Divides in double and narrows last: 1234 ms gives 1.234.
    return static_cast<float>(static_cast<double>(ofGetSystemTime() - elapsedStart) / 1000.0);
}

void ofSleepMillis(int millis)
{
    if (millis > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

void ofSetDataPathRoot(const std::string& root)
{
    dataRoot() = root;
}

const std::string& ofGetDataPathRoot()
{
    return dataRoot();
}

void ofDisableDataPath()
{
    dataPathDisabled = true;
}

std::string ofToDataPath(const std::string& pathIn, bool /*absolute*/)
{
    std::string path = pathIn;
    // Only the first marker is removed, even when data paths are disabled: "{loc}/a.xml" loses six
    // characters and becomes "a.xml".
    size_t marker = path.find("{loc}");
    if (marker != std::string::npos)
        path.erase(marker, std::min<size_t>(6, path.size() - marker)); // the marker and the character after it
    if (dataPathDisabled)
        return path;
    const std::string& root = dataRoot();
    bool absolute = !path.empty() && path[0] == '/';
    bool drive = path.size() > 1 && path[1] == ':';
    // Keeps the root from being added twice: with root "data/", "a.xml" becomes "data/a.xml",
    // while "data/a.xml" comes back unchanged. An empty path gives the root itself.
    bool rooted = path.compare(0, root.size(), root) == 0;
    if (path.empty() || (!absolute && !drive && !rooted))
        return root + path;
    return path;
}

std::string ofToString(int value)
{
    return std::to_string(value);
}

std::string ofToString(unsigned long value)
{
    return std::to_string(value);
}

std::string ofToStringPrecision(double value, int precision)
{
    if (precision < 0)
        precision = 0;
    if (precision > 60)
        precision = 60;
    // The longest finite double has 309 digits before the point; with a sign, the point and 60
    // decimals that is 371 characters, which fits.
    char buffer[400];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", precision, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

int ofToInt(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start)
        return 0;
    // strtol saturates at the limits of long, so these two tests also cover numbers too big for
    // it: "3000000000" gives 2147483647, and "12px" gives 12.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float ofToFloat(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    float value = std::strtof(start, &end);
    if (end == start)
        return 0.0f;
    return value;
}

ofPoint ofToPoint(const std::string& text)
{
    // Reads up to three floats separated by white space; stops at the first one
    // that does not parse, leaving it and the rest at 0.
    float values[3] = {0.0f, 0.0f, 0.0f};
    const char* cursor = text.c_str();
    for (float& value : values) {
        char* end = nullptr;
        float read = std::strtof(cursor, &end);
        if (end == cursor)
            break;
        value = read;
        cursor = end;
    }
    return ofPoint(values[0], values[1], values[2]);
}

// Each character of delimiters cuts on its own, and empty pieces are dropped: "a,,b" cut at ","
// gives "a" and "b". Empty text gives no pieces; empty delimiters give the whole text as one.
std::vector<std::string> ofSplitString(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t cut = text.find_first_of(delimiters, start);
        if (cut == std::string::npos)
            cut = text.size();
        if (cut > start)
            pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return pieces;
}

std::string ofVAArgsToString(const char* format, ...)
{
    if (format == nullptr)
        return std::string();
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up its argument list, so it works on a copy and leaves args for the
    // real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    if (n > 0) {
        result.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(result.data(), result.size(), format, args);
        result.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return result;
}

std::string ofVAArgsToString(const char* format, va_list args)
{
    if (format == nullptr)
        return std::string();
    char buffer[10000];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return std::string();
    // n is the length the full text would need, which may exceed the buffer; a 12000-character
    // result is cut to 9999.
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

void ofLog(int level, const std::string& message)
{
    if (level < kLogThreshold)
        return;
    struct timeval now;
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    struct tm local;
    char stamp[64] = "";
    if (localtime_r(&seconds, &local) != nullptr) {
        int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900,
                              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                              static_cast<long>(now.tv_usec / 1000));
        if (n < 0)
            stamp[0] = '\0';
    }
    std::string line;
    // The 48 covers the 23-character stamp, a level name of up to 14, two separators and the
    // newline, 42 in all.
    line.reserve(message.size() + 48);
    line += stamp;
    line += ": ";
    line += levelName(level);
    line += ": ";
    line += message;
    line += '\n';
    // One write per line so that lines from several threads never mix.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void ofLog(int level, const char* format, ...)
{
    if (level < kLogThreshold || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::string message = ofVAArgsToString(format, args);
    va_end(args);
    // The string overload takes the text as it is, so a percent sign in the finished message is
    // not read as a format again.
    ofLog(level, message);
}
