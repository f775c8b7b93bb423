#pragma once

#include <cstdarg>
#include <string>
#include <vector>

class ofPoint;

// Log levels.
enum ofLogLevel {
    OF_LOG_VERBOSE = 0,
    OF_LOG_NOTICE = 1,
    OF_LOG_WARNING = 2,
    OF_LOG_ERROR = 3,
    OF_LOG_FATAL_ERROR = 4,
};

// Clocks.
unsigned long long ofGetSystemTime();  // wall-clock milliseconds
// Where ofGetSystemTime reads the wall clock (milliseconds since 1970): the
// real clock while none is set (null). A layer above that runs its own clock
// (the host's fixed-step clock) sets it before it uses it. Any thread.
using ofSystemTimeSource = unsigned long long (*)();
void ofSetSystemTimeSource(ofSystemTimeSource source);
void ofResetElapsedTimeCounter();
float ofGetElapsedTimef();              // seconds since start or the last reset
void ofSleepMillis(int millis);

// Data paths.
void ofSetDataPathRoot(const std::string& root);
const std::string& ofGetDataPathRoot();
void ofDisableDataPath();
std::string ofToDataPath(const std::string& path, bool absolute = false);

// Conversions. The readers take the number at the start of the text, clamped to
// the type's range, and give 0 when the text does not begin with one.
std::string ofToString(int value);
std::string ofToString(unsigned long value);
std::string ofToStringPrecision(double value, int precision);
int ofToInt(const std::string& text);
float ofToFloat(const std::string& text);
ofPoint ofToPoint(const std::string& text);
std::vector<std::string> ofSplitString(const std::string& text, const std::string& delimiters);

// printf-style builders: the format is always program text, never data.
std::string ofVAArgsToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ofVAArgsToString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The diagnostic log: one timestamped line on standard output, flushed at once.
// Levels below OF_LOG_WARNING are dropped.
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ofLog(int level, const std::string& message);
