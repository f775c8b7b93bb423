/*
 * Passes the rejected format as an argument, so its own percent signs are printed, not
 * interpreted.
 */
#include "core/TextFormat.h"

#include "utils/ofUtils.h"

void reportBadFormat(const std::string& format, const char* reason)
{
    ofLog(OF_LOG_WARNING, "format \"%s\" does not fit its arguments: %s", format.c_str(), reason);
}
