/*
 * Collects one request's reply and delivers it to a listener on the main thread. A reply header
 * resets the record, data pieces extend it, and finishing or failing triggers delivery; a record
 * can also be set whole and then delivered by calling a notify method. Both paths trace the
 * request before checking whether the listener is still there.
 */
#include "resources/IOSHTTPUtilsListener.h"

#include "core/Trace.h"
#include "platform/host/HostCurl.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/ofxHttpEventListener.h"

// Takes the listener's ticket at construction, or 0 for a null listener.
IOSHTTPUtilsListener::IOSHTTPUtilsListener(ofxHttpEventListener* listener, const std::string& url,
                                           const std::string& method)
    : IOSHTTPUtilsListener(listener, listener ? listener->httpListenerTicket() : 0, url, method)
{
}

IOSHTTPUtilsListener::IOSHTTPUtilsListener(ofxHttpEventListener* listener, uint64_t ticket, const std::string& url,
                                           const std::string& method)
    : listener(listener), ticket(ticket), method(method)
{
    response.url = url;
}

bool IOSHTTPUtilsListener::listening() const
{
    return ofxHttpEventListener::isListening(listener, ticket);
}

void IOSHTTPUtilsListener::setResponse(const ofxHttpResponse& record)
{
    response = record;
}

void IOSHTTPUtilsListener::didReceiveResponse(int status, const std::string& url, const std::string& contentType)
{
    response.status = status;
    response.reasonForStatus = HostCurl::reasonPhrase(status);
    response.contentType = contentType;
    // Drops bytes gathered under an earlier header, so the bodies hold only what follows the
    // latest one.
    response.responseBody.clear();
    response.binaryResponseBody.clear();
    response.url = url;
}

void IOSHTTPUtilsListener::didReceiveData(const std::string& bytes)
{
    if (bytes.empty())
        return;
    // The same bytes go into both bodies, one as text and one as a byte list, so their lengths
    // stay equal.
    response.responseBody += bytes;
    response.binaryResponseBody.insert(response.binaryResponseBody.end(), bytes.begin(), bytes.end());
}

void IOSHTTPUtilsListener::didFinishLoading()
{
    notifyListeners();
}

void IOSHTTPUtilsListener::didFailWithError(const std::string& reason)
{
    // A failure discards partial data and reports status 400 with the error text as its reason;
    // the URL stays for the listener and the trace.
    response.reasonForStatus = reason;
    response.responseBody.clear();
    response.binaryResponseBody.clear();
    response.status = 400;
    notifyListenersWithError();
}

bool IOSHTTPUtilsListener::notifyListeners()
{
    // The task captures this object by pointer, which relies on the wait keeping the caller here
    // until the task is done.
    return MainThreadQueue::instance().postAndWait([this] { notifyListenersInMainThread(); });
}

bool IOSHTTPUtilsListener::notifyListenersWithError()
{
    return MainThreadQueue::instance().postAndWait([this] { notifyListenersWithErrorInMainThread(); });
}

void IOSHTTPUtilsListener::notifyListenersInMainThread()
{
    trace();
    // Checked here, right before the call, because the listener may have gone while the task was
    // queued.
    if (listening())
        listener->newResponse(response);
}

void IOSHTTPUtilsListener::notifyListenersWithErrorInMainThread()
{
    trace();
    if (listening())
        listener->newError(response);
}

void IOSHTTPUtilsListener::trace() const
{
    Trace::write("http", method + " " + HostCurl::urlForLog(response.url) + " " + std::to_string(response.status));
}
