// The round trip of one queued form on loopback: queue, send, reply, listener.
#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/ofxHttpEventListener.h"
#include "resources/ofxHttpResponse.h"
#include "resources/ofxHttpUtils.h"
#include "support/HttpTestServer.h"

#include <benchmark/benchmark.h>

namespace {

// A reply and an error raise the same counter, so the benchmark's wait ends whichever way the form
// turns out.
class CountingListener : public ofxHttpEventListener {
public:
    void newResponse(ofxHttpResponse&) override { ++replies; }
    void newError(ofxHttpResponse&) override { ++replies; }
    int replies = 0;
};

void BM_QueuedFormRoundTrip(benchmark::State& state)
{
    HttpTestServer server;
    if (!server.running()) {
        state.SkipWithError("no test server");
        return;
    }
    HttpTransfers transfers;
    ofxHttpUtils utils(transfers);
    CountingListener listener;
    HttpForm form;
    form.action = server.url("/status/200");
    form.listener = &listener;
    for (auto _ : state) {
        // The count is taken before the form is queued, and the loop drains until it changes. Only
        // one form is thus under way at a time, and each iteration is a full round trip.
        int before = listener.replies;
        utils.addForm(form);
        while (listener.replies == before)
            MainThreadQueue::instance().drain();
    }
    // Lets the worker finish while the listener, the utils and the transfers it uses still exist.
    while (utils.isThreadRunning())
        MainThreadQueue::instance().drain();
}
BENCHMARK(BM_QueuedFormRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
