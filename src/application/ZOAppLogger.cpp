/*
 * Formats notes and touches as single lines and passes them to the crash reporter, stamped with
 * monotonic seconds except for raw strings.
 */
#include "application/ZOAppLogger.h"

#include "application/Application.h"
#include "platform/host/CrashReporter.h"
#include "platform/host/HostClock.h"
#include "utils/ofUtils.h"

namespace {

double zoAppLoggerMediaTime()
{
    return static_cast<double>(HostClock::monotonicMicros()) / 1e6;
}

} // namespace

void ZOAppLogger::logRawString(const std::string& text)
{
    CrashReporter::instance().log(text);
}

void ZOAppLogger::logString(const std::string& text)
{
    // At 1,500,000 microseconds "hello" is logged as "1.500000: hello". Text after an embedded
    // zero is lost, since %s stops there.
    CrashReporter::instance().log(ofVAArgsToString("%f: %s", zoAppLoggerMediaTime(), text.c_str()));
}

void ZOAppLogger::logTouch(int kind, const ofPoint& point)
{
    // The current screen's name and file join once screens exist.
    const char* screen = "(null)";
    CrashReporter::instance().log(ofVAArgsToString("%f: touch %d at %f, %f (%s)", zoAppLoggerMediaTime(), kind,
                                                   static_cast<double>(point.x), static_cast<double>(point.y), screen));
}
