#pragma once

#include <string>

struct HostHttpRequest;

// What every libcurl handle of the host layer shares. Only the host layer's HTTP
// code includes this.
#include <curl/curl.h>

namespace HostCurl {

// Initialises libcurl once for the process and ignores SIGPIPE. Thread-safe.
void globalInit();

// Options every handle carries: no signals, only http and https, at most
// kMaxRedirects redirects followed, certificate and host checks on, and an idle
// time-out: the connection must be made within `idleSeconds`, and the transfer
// fails when less than one byte arrives over `idleSeconds`. `errorBuffer` must
// hold CURL_ERROR_SIZE bytes and outlive the handle's use.
void applyCommonOptions(CURL* easy, long idleSeconds, char* errorBuffer);

// Sets the URL, the method, the body with its exact size and the header lines
// (plus "Expect:", so curl never waits for a 100-continue). The header list is
// returned through `headers`; free it with curl_slist_free_all after the
// transfer. A body, when sent, makes the method explicit even for GET; HEAD asks
// for no body. An https request may be redirected to https only; a reply that
// announces more than the request's reply limit fails at once.
void applyRequest(CURL* easy, const HostHttpRequest& request, curl_slist** headers);

constexpr long kMaxRedirects = 5;

// Why a request to `url` must not be sent; "" when it may. Plain http goes to
// this machine only (the loopback host): any other http address is refused,
// the reason naming its host. An address without a scheme counts as http, as
// curl reads it; other schemes and unreadable addresses are left to curl,
// which refuses them itself.
std::string requestRefusal(const std::string& url);

// Why the redirect of a request to `requestUrl`, from the reply of `currentUrl`
// to `location` (resolved against `currentUrl`), must not be followed; "" when
// it may. An https request stays on https; a plain http request (sent only to
// this machine) stays on this machine. The reason names the target without its
// query.
std::string redirectRefusal(const std::string& requestUrl, const std::string& currentUrl, const std::string& location);

// The error of a reply past its request's limit.
constexpr const char* kReplyTooLarge = "reply too large";

// Tests only: the file of the certificates every later handle trusts instead of
// the system's; "" returns to the system's. Thread-safe.
void setTrustedCertificatesForTesting(const std::string& file);

// The standard reason phrase of an HTTP status code; empty for an unknown code.
std::string reasonPhrase(int status);

// The text to report for a failed transfer: curl's error text, or the given
// fall-back when curl has none.
std::string failureText(int curlCode, const char* errorBuffer, const std::string& fallback);

// The URL without its query and fragment, for the trace and the log (queries
// carry signatures and tokens).
std::string urlForLog(const std::string& url);

} // namespace HostCurl
