/*
 * Sets up libcurl handles and decides which addresses a request or a redirect may reach. A handle
 * first gets the common options, then those of its request; the refusal checks are separate,
 * return a reason as text, and leave acting on it to the caller. They parse with curl's own URL
 * parser, so that they read an address as the transfer will. The only changing state shared
 * between handles is the certificate file's path, kept under a mutex.
 */
#include "platform/host/HostCurl.h"

#include "platform/host/HostHttp.h"

#include <cctype>
#include <csignal>
#include <curl/curl.h>
#include <mutex>

namespace {

std::mutex trustMutex;
std::string trustedCertificates;  // guarded by trustMutex

std::string curlLowered(std::string text)
{
    // The cast matters: tolower is undefined for the negative values a plain char may hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool curlIsLoopbackHost(const std::string& host)
{
    std::string lowered = curlLowered(host);
    return lowered == "127.0.0.1" || lowered == "[::1]" || lowered == "::1" || lowered == "localhost";
}

// A part of a parsed URL, "" when it has none.
std::string curlUrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return std::string();
    // Copied first, because the text belongs to curl and is released on the next line.
    std::string out = text;
    curl_free(text);
    return out;
}

} // namespace

namespace HostCurl {

void globalInit()
{
    static std::once_flag once;
    // A second thread arriving during the first call waits here until the initialisation is
    // complete.
    std::call_once(once, [] {
        // Writing to a connection the peer has closed raises SIGPIPE, whose default action ends
        // the process; ignored, the write just returns an error.
        signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

void applyCommonOptions(CURL* easy, long idleSeconds, char* errorBuffer)
{
    // Emptied so that failureText cannot report the text of an earlier transfer that used the same
    // buffer.
    errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its time-outs, which would not work in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host connected to.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        // Curl copies the path during the call, so the lock need not last as long as the handle.
        std::lock_guard<std::mutex> lock(trustMutex);
        if (!trustedCertificates.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificates.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, idleSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleSeconds);
}

// Call it after applyCommonOptions, which sets the redirect protocols to http and https and would
// undo the narrowing to https made here. The request must outlive the transfer, since its body is
// not copied.
void applyRequest(CURL* easy, const HostHttpRequest& request, curl_slist** headers)
{
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // The header callbacks refuse every redirect the rule forbids, with a clear
    // error; this keeps curl itself from leaving https as well.
    if (curlLowered(request.url.substr(0, 8)) == "https://")
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.replyLimit));
    if (request.method == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (request.sendBody) {
        // The explicit size lets a body contain zero bytes; without it curl would measure the body
        // with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Curl keeps only this pointer, and the option also turns the request into a POST. The
        // method is therefore named below for whatever is sent with a body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.method != "GET" || request.sendBody)
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_slist* list = nullptr;
    for (const std::string& line : request.headers)
        list = curl_slist_append(list, line.c_str());
    // A header name with nothing after the colon tells curl to leave out the header it would add
    // itself.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    *headers = list;
}

std::string reasonPhrase(int status)
{
    // A code without a case, such as 299 or 418, gives the empty text.
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 103: return "Early Hints";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return "";
    }
}

std::string requestRefusal(const std::string& url)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return "request refused: out of memory";
    std::string refusal;
    // Guessing the scheme makes "localhost/x" plain http to this machine, which passes, while
    // another bare host name is normally read as http and refused. An address that does not parse,
    // or has another scheme, leaves the refusal empty.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curlLowered(curlUrlPart(parsed, CURLUPART_SCHEME)) == "http") {
        const std::string host = curlUrlPart(parsed, CURLUPART_HOST);
        if (!curlIsLoopbackHost(host))
            refusal = "plain http to " + host + " refused: it may go to this machine only";
    }
    curl_url_cleanup(parsed);
    return refusal;
}

std::string redirectRefusal(const std::string& requestUrl, const std::string& currentUrl, const std::string& location)
{
    CURLU* url = curl_url();
    if (url == nullptr)
        return "redirect refused: out of memory";
    std::string refusal;
    // Setting a second URL on the same handle resolves it against the first: from path "/a/b", the
    // location "c" leads to "/a/c". With no flags given, a scheme curl does not support fails here
    // too and is reported as unreadable.
    if (curl_url_set(url, CURLUPART_URL, currentUrl.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
        refusal = "redirect to an unreadable address refused";
    } else {
        std::string scheme = curlLowered(curlUrlPart(url, CURLUPART_SCHEME));
        std::string host = curlUrlPart(url, CURLUPART_HOST);
        std::string target = urlForLog(curlUrlPart(url, CURLUPART_URL));
        // The rule follows the first request, not the reply that redirects, so it stays the same
        // over a chain of redirects. A URL shorter than eight characters is simply compared whole.
        if (curlLowered(requestUrl.substr(0, 8)) == "https://") {
            if (scheme != "https")
                refusal = "redirect from https to " + target + " refused";
        } else if ((scheme != "http" && scheme != "https") || !curlIsLoopbackHost(host)) {
            refusal = "redirect from plain http to " + target + " refused: it may lead to this machine only";
        }
    }
    curl_url_cleanup(url);
    return refusal;
}

void setTrustedCertificatesForTesting(const std::string& file)
{
    std::lock_guard<std::mutex> lock(trustMutex);
    trustedCertificates = file;
}

std::string failureText(int curlCode, const char* errorBuffer, const std::string& fallback)
{
    // Comes before curl's own text, so that this failure reads the same whichever message curl
    // wrote.
    if (curlCode == CURLE_FILESIZE_EXCEEDED)
        return kReplyTooLarge;
    if (errorBuffer && errorBuffer[0])
        return errorBuffer;
    // With CURLE_OK and an empty buffer curl has nothing to say, and the caller's fall-back is
    // used.
    if (curlCode != CURLE_OK) {
        const char* text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (text && text[0])
            return text;
    }
    return fallback;
}

std::string urlForLog(const std::string& url)
{
    // Cuts at whichever mark comes first: "/a?b#c" becomes "/a". With neither mark, find_first_of
    // gives npos and the whole URL is returned.
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace HostCurl
