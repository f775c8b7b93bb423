/*
 * Sends HTTP requests in two ways: queued forms go out one by one as blocking exchanges on a
 * request thread, while sendRequest starts a non-blocking transfer that reports through a
 * callback. The thread's lock guards the form queue and the decision to start or end the thread.
 * Results of both ways pass through an IOSHTTPUtilsListener, which is given the listener to
 * notify. Once stop has set the stopping flag, nothing here clears it, and both ways refuse
 * further work.
 */
#include "resources/ofxHttpUtils.h"

#include "platform/host/HostCurl.h"
#include "platform/host/HostHttp.h"
#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/IOSHTTPUtilsListener.h"
#include "resources/ofxHttpEventListener.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <memory>

ofxHttpUtils httpUtils;

namespace {

// Immediate requests wait at most this long for a connection or for the next
// byte of the reply.
constexpr long kHttpRequestIdleSeconds = 60;

// Joins the pairs as given, without escaping: names a and b with values 1 and 2 give "a=1&b=2".
// Names or values beyond the shorter list are dropped.
std::string httpJoinFormFields(const HttpForm& form)
{
    std::string text;
    size_t count = std::min(form.fieldNames.size(), form.fieldValues.size());
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '&';
        text += form.fieldNames[i];
        text += '=';
        text += form.fieldValues[i];
    }
    return text;
}

// The codes are single bits but are compared whole, so a combination such as 3 has no name and
// gives null.
const char* httpRequestMethodName(int method)
{
    switch (method) {
    case ofxHttpUtils::kGet: return "GET";
    case ofxHttpUtils::kPost: return "POST";
    case ofxHttpUtils::kHead: return "HEAD";
    case ofxHttpUtils::kPut: return "PUT";
    case ofxHttpUtils::kDelete: return "DELETE";
    default: return nullptr;
    }
}

} // namespace

ofxHttpUtils::ofxHttpUtils() : transfers(&HttpTransfers::instance())
{
}

ofxHttpUtils::ofxHttpUtils(HttpTransfers& connections) : transfers(&connections)
{
}

ofxHttpUtils::~ofxHttpUtils()
{
    // The request thread uses this object's members, so it must be joined before they are
    // destroyed.
    stop();
}

void ofxHttpUtils::addForm(const HttpForm& form)
{
    lock();
    forms.push_back(form);
    // The ticket is read now, while the caller's listener exists; it may be gone by the time the
    // form is sent. It goes into the queued copy, as the caller's form is const.
    forms.back().listenerTicket = form.listener ? form.listener->httpListenerTicket() : 0;
    startLocked();
    unlock();
}

void ofxHttpUtils::addUrl(const std::string& url, ofxHttpEventListener* listener)
{
    HttpForm form;
    // With no fields to append, formUrl returns the action unchanged.
    form.method = HttpForm::kFieldsInQuery;
    form.action = url;
    form.name = url;
    form.listener = listener;
    addForm(form);
}

void ofxHttpUtils::start()
{
    lock();
    startLocked();
    unlock();
}

void ofxHttpUtils::startLocked()
{
    // Under the queue mutex: the request thread clears its running flag under
    // the same mutex when it finds the queue empty, so a form added here is
    // either taken by the running thread or starts a new one.
    if (isThreadRunning() || stopping.load())
        return;
    if (verbose)
        printf("starting http thread\n");
    // Other instances depend on their destructor to stop. The once flag is needed because this
    // code runs again whenever a new thread is started.
    if (this == &httpUtils) {
        // Registered after libcurl (and its TLS library) set up their own exit
        // handlers, so the request thread is gone before they run.
        HostCurl::globalInit();
        static std::once_flag once;
        std::call_once(once, [] { std::atexit([] { httpUtils.stop(); }); });
    }
    startThread(true, verbose);  // joins a finished thread first
}

void ofxHttpUtils::setVerbose(bool flag)
{
    verbose = flag;
}

void ofxHttpUtils::threadedFunction()
{
    while (isThreadRunning()) {
        HttpForm form;
        bool taken = false;
        lock();
        if (!forms.empty() && !stopping.load()) {
            form = forms.front();
            forms.erase(forms.begin());
            taken = true;
        } else {
            stopThread();
        }
        unlock();
        if (!taken)
            return;
        // Sent after the lock is released, so addForm and stop need not wait for a slow exchange.
        sendForm(timeoutSeconds, form);
    }
}

std::string ofxHttpUtils::formUrl(const HttpForm& form)
{
    std::string url = form.action;
    if ((form.method & HttpForm::kFieldsInQuery) && !form.fieldNames.empty()) {
        // An action of "page" with a=1 becomes "page?a=1", and "page?x=2" becomes "page?x=2&a=1".
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += httpJoinFormFields(form);
    }
    return url;
}

std::string ofxHttpUtils::formBody(const HttpForm& form)
{
    // The method is a set of flags, so a form with both set carries its fields in the URL and in
    // the body.
    return (form.method & HttpForm::kFieldsInPostBody) ? httpJoinFormFields(form) : std::string();
}

void ofxHttpUtils::sendForm(int timeout, const HttpForm& form)
{
    HostHttpRequest request;
    request.url = formUrl(form);
    if (form.method & HttpForm::kFieldsInPostBody) {
        request.method = "POST";
        request.body = formBody(form);
        request.sendBody = true;
    }
    request.idleSeconds = timeout;
    // The exchange is given the stopping flag so that stop can end it early; the check below then
    // drops whatever came back.
    HostHttpReply reply = HostHttp::exchange(request, &stopping);
    if (stopping.load())
        return;

    ofxHttpResponse response;
    if (reply.replied) {
        response.status = reply.status;
        response.reasonForStatus = HostCurl::reasonPhrase(reply.status);
        response.contentType = reply.contentType;
        response.responseBody = reply.body;
        response.binaryResponseBody.assign(reply.body.begin(), reply.body.end());
        response.url = reply.url;
    } else {
        response.status = 400;
        response.reasonForStatus = reply.error.empty() ? "Response is not of HTTP. WAT?" : reply.error;
        // The bare action, without any query fields that formUrl added.
        response.url = form.action;
    }
    // Passes on the ticket saved when the form was queued. Asking form.listener for it here could
    // touch an object that no longer exists.
    IOSHTTPUtilsListener delegate(form.listener, form.listenerTicket, response.url, request.method);
    delegate.setResponse(response);
    // The choice depends on whether a reply came, not on its status, so a 404 or 500 goes to
    // notifyListeners.
    if (reply.replied)
        delegate.notifyListeners();
    else
        delegate.notifyListenersWithError();
}

void ofxHttpUtils::sendRequest(int method, const std::string& host, const std::string& path,
                               const std::map<std::string, std::string>& headers, const std::string& body,
                               ofxHttpEventListener* listener, const std::string& scheme)
{
    const char* methodName = httpRequestMethodName(method);
    if (!methodName || stopping.load())
        return;
    HostHttpRequest request;
    request.method = methodName;
    request.url = scheme + host + path;
    for (const auto& [name, value] : headers)
        request.headers.push_back(name + ": " + value);
    if (!headers.count("Content-Type") && !headers.count("content-type"))
        request.headers.push_back("Content-Type: text/plain");
    if (!headers.count("Host") && !headers.count("host"))
        request.headers.push_back("Host: " + host);
    request.body = body;
    // Set for every method, GET included, and for an empty body too.
    request.sendBody = true;
    request.idleSeconds = kHttpRequestIdleSeconds;

    // Shared because the callback outlives this call and runs once per event; its copy of the
    // pointer keeps the delegate alive between events.
    auto delegate = std::make_shared<IOSHTTPUtilsListener>(listener, request.url, request.method);
    transfers->start(request, [delegate](const HttpTransferEvent& event) {
        switch (event.kind) {
        case HttpTransferEvent::Kind::Header:
            delegate->didReceiveResponse(event.status, event.url, event.contentType);
            break;
        case HttpTransferEvent::Kind::Data:
            delegate->didReceiveData(event.data);
            break;
        case HttpTransferEvent::Kind::Finish:
            delegate->didFinishLoading();
            break;
        case HttpTransferEvent::Kind::Failure:
            delegate->didFailWithError(event.error);
            break;
        }
    });
}

void ofxHttpUtils::stop()
{
    lock();
    // Set under the lock that startLocked's callers hold: either they see the flag and start
    // nothing, or their thread is already counted in `running`. The lock is released before the
    // join because the request thread needs it to finish.
    stopping = true;
    bool running = isThreadRunning();
    unlock();
    transfers->stop();
    // The request thread may be waiting for the main thread to take a delivery. If stop runs on
    // the main thread, joining without closing the queue first would wait forever.
    if (running)
        MainThreadQueue::instance().close();
    // Also called when nothing runs, since a thread that has finished may still have to be joined.
    waitForThread(true);
}
