#pragma once

#include <string>

struct HostHttpRequest;

// What every libcurl handle of the host layer shares. Only the host layer's HTTP
// code includes this.
#include <curl/curl.h>

namespace HostCurl {

// Initialises libcurl once for the process and ignores SIGPIPE. Thread-safe.
void globalInit();

// Options every handle carries: no signals, only http and https (also after a
// redirect), at most 10 redirects followed, certificate and host checks on,
// and an idle time-out: the connection must be made within `idleSeconds`, and
// the transfer fails when less than one byte arrives over `idleSeconds`.
// `errorBuffer` must hold CURL_ERROR_SIZE bytes and outlive the handle's use.
void applyCommonOptions(CURL* easy, long idleSeconds, char* errorBuffer);

// Sets the URL, the method, the body with its exact size and the header lines
// (plus "Expect:", so curl never waits for a 100-continue). The header list is
// returned through `headers`; free it with curl_slist_free_all after the
// transfer. A body, when sent, makes the method explicit even for GET; HEAD asks
// for no body.
void applyRequest(CURL* easy, const HostHttpRequest& request, curl_slist** headers);

// The standard reason phrase of an HTTP status code; empty for an unknown code.
std::string reasonPhrase(int status);

// The text to report for a failed transfer: curl's error text, or the given
// fall-back when curl has none.
std::string failureText(int curlCode, const char* errorBuffer, const std::string& fallback);

// The URL without its query and fragment, for the trace and the log (queries
// carry signatures and tokens).
std::string urlForLog(const std::string& url);

} // namespace HostCurl
