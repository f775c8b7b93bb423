/*
 * Runs one blocking libcurl transfer and turns its outcome into a HostHttpReply. The callbacks
 * share a HostHttpTransfer on the stack of exchange(): one gathers the body up to the limit, one
 * checks redirects as their headers arrive, and one polls the abort flag. A callback that stops
 * the transfer for a reason of its own leaves it in refusal, which exchange() prefers over curl's
 * error.
 */
#include "platform/host/HostHttp.h"

#include "platform/host/HostCurl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// What the callbacks of one exchange share.
struct HostHttpTransfer {
    CURL* easy = nullptr;
    const HostHttpRequest* request = nullptr;
    HostHttpReply* reply = nullptr;
    int status = 0;       // of the reply whose header lines arrive
    std::string refusal;  // why the transfer was stopped, when it was
};

size_t hostHttpWrite(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<HostHttpTransfer*>(user);
    size_t length = size * count;
    // Compares with the room left instead of adding sizes, which could overflow; the min keeps the
    // subtraction from wrapping. With a limit of 10 and 8 bytes held, 2 more fit and 3 are
    // refused. Returning 0 for a non-empty block makes curl fail the transfer.
    if (length > transfer->request->replyLimit - std::min(transfer->reply->body.size(), transfer->request->replyLimit)) {
        transfer->refusal = HostCurl::kReplyTooLarge;
        return 0;
    }
    transfer->reply->body.append(data, length);
    return length;
}

size_t hostHttpHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<HostHttpTransfer*>(user);
    size_t length = size * count;
    // Each reply in a redirect chain starts with its own status line, so the status is renewed
    // here: "HTTP/1.1 302 Found" gives 302.
    if (length >= 5 && strncmp(data, "HTTP/", 5) == 0) {
        const char* space = static_cast<const char*>(memchr(data, ' ', length));
        transfer->status = space ? static_cast<int>(strtol(space + 1, nullptr, 10)) : 0;
        return length;
    }
    if (transfer->status < 300 || transfer->status > 399 || length < 9 || strncasecmp(data, "Location:", 9) != 0)
        return length;
    // "Location: /next\r\n" becomes "/next"; a blank value ends up empty and is ignored.
    std::string location(data + 9, length - 9);
    location.erase(0, location.find_first_not_of(" \t"));
    location.erase(location.find_last_not_of(" \t\r\n") + 1);
    if (location.empty())
        return length;
    char* current = nullptr;
    // The effective URL is that of the current hop, which differs from the request's URL after an
    // earlier redirect. Refusing during the headers stops curl before it follows the new address.
    curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &current);
    transfer->refusal = HostCurl::redirectRefusal(transfer->request->url, current ? current : transfer->request->url,
                                                  location);
    return transfer->refusal.empty() ? length : 0;
}

int hostHttpProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The pointer is null when the caller gave no flag. A non-zero result makes curl abort.
    auto* abort = static_cast<const std::atomic<bool>*>(user);
    return abort && abort->load() ? 1 : 0;
}

} // namespace

HostHttpReply HostHttp::exchange(const HostHttpRequest& request, const std::atomic<bool>* abort)
{
    HostCurl::globalInit();
    HostHttpReply reply;
    if (abort && abort->load()) {
        reply.error = "cancelled";
        return reply;
    }
    reply.error = HostCurl::requestRefusal(request.url);
    if (!reply.error.empty())
        return reply;
    CURL* easy = curl_easy_init();
    if (!easy) {
        reply.error = "out of memory";
        return reply;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    HostCurl::applyCommonOptions(easy, request.idleSeconds, errorBuffer);
    curl_slist* headers = nullptr;
    HostCurl::applyRequest(easy, request, &headers);

    HostHttpTransfer transfer;
    transfer.easy = easy;
    transfer.request = &request;
    transfer.reply = &reply;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, hostHttpWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, hostHttpHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    // curl calls the progress callback only when NOPROGRESS is off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, hostHttpProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(abort));

    CURLcode code = curl_easy_perform(easy);
    if (code == CURLE_OK) {
        long status = 0;
        char* effective = nullptr;
        char* contentType = nullptr;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
        reply.replied = true;
        reply.status = static_cast<int>(status);
        // The strings curl returns belong to the handle, so they are copied before the cleanup
        // below.
        reply.url = effective ? effective : request.url;
        reply.contentType = contentType ? contentType : "";
    } else {
        // A partial body is never returned with a failure.
        reply.body.clear();
        reply.error = !transfer.refusal.empty() ? transfer.refusal : HostCurl::failureText(code, errorBuffer, "");
    }
    curl_easy_cleanup(easy);
    // curl does not copy the header list, so it has to outlive the transfer.
    curl_slist_free_all(headers);
    return reply;
}
