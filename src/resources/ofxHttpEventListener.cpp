/*
 * Keeps a process-wide table from listener address to ticket, guarded by one mutex, so that a late
 * reply can be matched to the object that asked for it. Constructors enter a fresh ticket, the
 * destructor removes the entry, and isListening compares the two.
 */
#include "resources/ofxHttpEventListener.h"

#include <mutex>
#include <unordered_map>

namespace {

struct HttpListenerRegistry {
    std::mutex mutex;
    std::unordered_map<const ofxHttpEventListener*, uint64_t> tickets;
    uint64_t lastTicket = 0;
};

HttpListenerRegistry& httpListenerRegistry()
{
    // Never destroyed: listeners with static storage may end after it would.
    static HttpListenerRegistry* registry = new HttpListenerRegistry;
    return *registry;
}

uint64_t registerHttpListener(const ofxHttpEventListener* listener)
{
    HttpListenerRegistry& registry = httpListenerRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // Incremented before use, so the first ticket is 1 and 0 is free to mean no listener.
    const uint64_t ticket = ++registry.lastTicket;
    registry.tickets[listener] = ticket;
    return ticket;
}

} // namespace

ofxHttpEventListener::ofxHttpEventListener() : ticket_(registerHttpListener(this)) {}

// A copy lives at its own address, so it registers itself instead of taking over the source's
// ticket.
ofxHttpEventListener::ofxHttpEventListener(const ofxHttpEventListener&) : ticket_(registerHttpListener(this)) {}

ofxHttpEventListener::~ofxHttpEventListener()
{
    HttpListenerRegistry& registry = httpListenerRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.tickets.erase(this);
}

bool ofxHttpEventListener::isListening(const ofxHttpEventListener* listener, uint64_t ticket)
{
    if (listener == nullptr)
        return false;
    HttpListenerRegistry& registry = httpListenerRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = registry.tickets.find(listener);
    // The address alone proves nothing, since a new listener may be allocated where an old one
    // was; its ticket differs.
    return found != registry.tickets.end() && found->second == ticket;
}
