#include "platform/host/HostHttp.h"

#include "platform/host/HostCurl.h"

namespace {

size_t hostHttpWrite(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

int hostHttpProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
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
    CURL* easy = curl_easy_init();
    if (!easy) {
        reply.error = "out of memory";
        return reply;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    HostCurl::applyCommonOptions(easy, request.idleSeconds, errorBuffer);
    curl_slist* headers = nullptr;
    HostCurl::applyRequest(easy, request, &headers);

    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, hostHttpWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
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
        reply.url = effective ? effective : request.url;
        reply.contentType = contentType ? contentType : "";
    } else {
        reply.body.clear();
        reply.error = HostCurl::failureText(code, errorBuffer, "");
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return reply;
}
