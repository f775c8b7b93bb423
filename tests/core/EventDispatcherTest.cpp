/*
 * Checks the process-wide event bus and the values it carries. Recorder listeners write their
 * calls to a log, so a test can compare the exact order of delivery, including when listeners
 * subscribe, leave, die or send again in the middle of one. Further tests cover the observer,
 * typed sender and data values, their text forms, and events read from XML for sending later.
 * Since the bus outlives a test, recorders, observers and registered text forms have to be removed
 * again, and event names are made unique.
 */
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/JEvent.h"
#include "core/Json.h"
#include "core/XmlUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A listener that records its calls into a shared log and runs an optional action.
class Recorder : public EventListener {
public:
    // The log is held by reference, so it must be declared before the recorders that use it.
    Recorder(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}

    bool onEvent(const Event& event) override
    {
        // The entry is written before the action runs, so lines logged by a nested send come after
        // the line of the listener that caused it.
        log_.push_back(tag_ + ":" + event.name);
        if (action)
            action(event);
        // Read after the action, so an action could still change it. True ends the delivery, and
        // the send then returns true.
        return consume;
    }

    std::function<void(const Event&)> action;
    bool consume = false;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

// Each test uses its own event names: the bus lives for the whole process.
std::string uniqueName(const char* base)
{
    static int counter = 0;
    return std::string("test_") + base + "_" + std::to_string(++counter);
}

using Log = std::vector<std::string>;

} // namespace

TEST(EventDispatcher, DeliversInOrderUntilConsumed)
{
    Log log;
    Recorder a("A", log), b("B", log), c("C", log);
    const std::string name = uniqueName("order");
    a.subscribe(name);
    b.subscribe(name);
    c.subscribe(name);
    b.subscribe(name);  // twice: still once, in its first place

    EXPECT_FALSE(sendNamedEvent(name));
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name, "C:" + name}));

    log.clear();
    b.consume = true;
    // The result tells whether a listener consumed the event, not whether somebody heard it: the
    // send above reached three listeners and returned false.
    EXPECT_TRUE(sendNamedEvent(name));
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name}));

    // Unsubscribing once removes; subscribing again goes to the end.
    log.clear();
    b.consume = false;
    b.unsubscribe(name);
    b.subscribe(name);
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "C:" + name, "B:" + name}));

    // Empty names and null listeners change nothing; unknown names reach nobody.
    log.clear();
    EventDispatcher::instance().subscribe(nullptr, name);
    a.subscribe("");
    EXPECT_FALSE(sendNamedEvent(""));
    EXPECT_FALSE(sendNamedEvent(uniqueName("nobody")));
    EXPECT_FALSE(EventDispatcher::instance().send(nullptr));
    EXPECT_TRUE(log.empty());

    // Similar names are separate lists.
    Recorder will("W", log), did("D", log);
    will.subscribe(kEventLayoutWillChange);
    did.subscribe(kEventLayoutDidChange);
    sendNamedEvent(kEventLayoutWillChange);
    EXPECT_EQ(log, (Log{"W:event_layout_will_change"}));
}

TEST(EventDispatcher, ChangesDuringADelivery)
{
    Log log;
    const std::string name = uniqueName("changes");
    Recorder a("A", log), b("B", log);
    // On the heap so that a later step can destroy it while a delivery is running.
    auto c = std::make_unique<Recorder>("C", log);
    Recorder d("D", log);
    a.subscribe(name);
    b.subscribe(name);
    c->subscribe(name);

    // Unsubscribed during the delivery: still called this time, not the next.
    a.action = [&](const Event&) { c->unsubscribe(name); };
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name, "C:" + name}));
    log.clear();
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name}));

    // Subscribed during the delivery: first called by the next send.
    log.clear();
    c->subscribe(name);
    a.action = [&](const Event&) { d.subscribe(name); };
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name, "C:" + name}));
    log.clear();
    a.action = nullptr;
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name, "C:" + name, "D:" + name}));
    // Takes D off the list again, because the next expected log has A and B alone.
    d.unsubscribeAll();

    // Destroyed during the delivery: never called again (ASan watches the pointer).
    log.clear();
    // C is still waiting for its turn when A destroys it, so its destruction has to reach the
    // delivery already under way and not just the list of subscribers.
    a.action = [&](const Event&) { c.reset(); };
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "B:" + name}));

    // A nested send is delivered completely before the outer one goes on.
    log.clear();
    const std::string inner = uniqueName("inner");
    d.subscribe(inner);
    a.action = [&](const Event& e) {
        if (e.name == name)
            sendNamedEvent(inner);
    };
    // B is on both lists. D joined the inner list first, so the nested send logs D and then B, and
    // B appears a second time when the outer delivery goes on.
    b.subscribe(inner);
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "D:" + inner, "B:" + inner, "B:" + name}));

    // A listener destroyed in a nested delivery is skipped by the outer one too.
    log.clear();
    auto e = std::make_unique<Recorder>("E", log);
    e->subscribe(name);
    a.action = [&](const Event& ev) {
        if (ev.name == name)
            sendNamedEvent(inner);
    };
    // E is subscribed to the outer name alone and is destroyed while the inner event is being
    // delivered. The outer delivery still has E ahead of it, so marking it in the innermost
    // delivery would not be enough.
    d.action = [&](const Event&) { e.reset(); };
    sendNamedEvent(name);
    EXPECT_EQ(log, (Log{"A:" + name, "D:" + inner, "B:" + inner, "B:" + name}));
}

TEST(EventDispatcher, ObserverSeesEverySend)
{
    std::vector<std::string> seen;
    // No listener subscribes to this name, so the observer is called even for events that reach
    // nobody. The JSON data comes out in the writer's own layout, with spaces around the colon.
    EventDispatcher::instance().setObserver([&](const Event& e) { seen.push_back(e.name + " " + e.data.toString()); });
    const std::string name = uniqueName("observed");
    sendNamedEvent(name, nullptr, int64_t{42});
    sendJEvent(name, nullptr, "{\"a\":1}");
    // The observer captures the local `seen` by reference and must be gone before the test ends.
    // The send that follows shows that nothing more is recorded.
    EventDispatcher::instance().setObserver(nullptr);
    sendNamedEvent(name);
    EXPECT_EQ(seen, (std::vector<std::string>{name + " 42", name + " { \"a\" : 1 }"}));
}

TEST(EventDispatcher, ValueKinds)
{
    struct Widget {};
    struct Game {};
    const std::string name = uniqueName("kinds");
    Log log;
    Recorder r("R", log);
    r.subscribe(name);
    // Index n holds the values of the nth recorded event: 0 is the statistic, 1 the big number, 2
    // the widget with its list.
    std::vector<EventValue> senders, datas;
    r.action = [&](const Event& e) {
        senders.push_back(e.sender);
        datas.push_back(e.data);
    };

    sendNamedEvent(kEventCommonSendStatCstring, "STAT_ERROR", "x");  // nobody of ours listens
    r.subscribe(kEventCommonSendStatCstring);
    sendNamedEvent(kEventCommonSendStatCstring, "STAT_ERROR", "x");
    // One entry and not two: the first send happened before the recorder subscribed to that name.
    ASSERT_EQ(datas.size(), 1u);
    EXPECT_STREQ(senders[0].text(), "STAT_ERROR");
    EXPECT_STREQ(datas[0].text(), "x");
    EXPECT_EQ(datas[0].json(), nullptr);
    // A value of another kind gives the caller's fallback, here -1, and does not try to convert
    // the text "x".
    EXPECT_EQ(datas[0].integer(-1), -1);
    r.unsubscribe(kEventCommonSendStatCstring);

    // 2 to the power 40 does not fit 32 bits, so narrowing anywhere on the way would show.
    const int64_t big = int64_t{1} << 40;
    sendNamedEvent(name, nullptr, big);
    EXPECT_TRUE(senders[1].isNone());
    EXPECT_EQ(datas[1].integer(), big);
    EXPECT_EQ(datas[1].text(), nullptr);

    Widget widget;
    std::vector<std::string> list{"layout", "Shop"};
    sendNamedEvent(name, &widget, list);
    EXPECT_EQ(senders[2].object<Widget>(), &widget);
    // The pointer is handed out just for the class it was stored as. Asking for another class
    // gives null, not a reinterpreted pointer.
    EXPECT_EQ(senders[2].object<Game>(), nullptr);
    EXPECT_EQ(senders[2].text(), nullptr);
    ASSERT_NE(datas[2].list(), nullptr);
    EXPECT_EQ(datas[2].toString(), "layout,Shop");
    EXPECT_NE(senders[2].toString().find("Widget"), std::string::npos);

    // sendJEvent with an empty text delivers an empty object.
    bool sawEmptyObject = false;
    // Replaces the recording action and inspects the JSON during the delivery, so the test does
    // not depend on how long the document lives after the send.
    r.action = [&](const Event& e) {
        Json* json = e.data.json();
        sawEmptyObject = json && json->root().isObject() && json->isEmpty();
    };
    sendJEvent(name, &widget, "");
    EXPECT_TRUE(sawEmptyObject);

    // A typed null picks the text constructor, which must turn it into "none". The literal 0 below
    // must stay an integer: integer(7) returns 0, not the fallback.
    const char* nullText = nullptr;
    EXPECT_TRUE(EventValue(nullText).isNone());
    EXPECT_EQ(EventValue(0).integer(7), 0);
    EXPECT_EQ(EventValue(std::string("s")).toString(), "s");
}

TEST(EventDispatcher, ObjectTextForms)
{
    struct Sender {
        std::string name;
    };
    struct Payload {
        int value = 0;
    };
    Sender sender{"s1"};
    Payload payload{42};
    EXPECT_NE(EventValue(&payload).toString().find("Payload"), std::string::npos) << "the class name by default";
    Event plain("e", &sender, &payload);
    // The two sides differ: data without a text form shows its class name, while such a sender is
    // dropped.
    EXPECT_NE(plain.valuesText().find("Payload"), std::string::npos) << "a sender without a text form is left out";
    EXPECT_EQ(plain.valuesText().find("Sender"), std::string::npos);

    // The form is registered per class and not per value, so it applies to later values of that
    // class until it is cleared. The unary plus turns the lambda into a plain function pointer.
    EventValue::setObjectText<Sender>(+[](const Sender& s) { return s.name; });
    EventValue::setObjectText<Payload>(+[](const Payload& p) { return std::to_string(p.value); });
    EXPECT_TRUE(EventValue(&sender).hasObjectText());
    EXPECT_FALSE(EventValue(std::string("text")).hasObjectText());
    EXPECT_EQ(Event("e", &sender, &payload).valuesText(), "s1 42");
    EXPECT_EQ(Event("e", &sender, &sender).valuesText(), "s1") << "sender and data alike: once";
    EXPECT_EQ(Event("e", &sender).valuesText(), "s1");
    EXPECT_EQ(Event("e", EventValue(), 7).valuesText(), "7");
    EXPECT_EQ(Event("e").valuesText(), "");
    // Without this the forms would stay registered after the test. The last check shows that the
    // sender is left out again.
    EventValue::setObjectText<Sender>(nullptr);
    EventValue::setObjectText<Payload>(nullptr);
    EXPECT_EQ(Event("e", &sender, &payload).valuesText().find("s1"), std::string::npos);
}

TEST(EventDispatcher, ReadsEventsFromXml)
{
    struct Button {};
    Button button;
    TiXmlDocument document;
    // Two of the five children count: an Event needs a non-empty id, and other tags are skipped.
    // An Event with no text still gets an empty JSON object as its data.
    ASSERT_TRUE(xmlParseDocument(document,
                                 "<Button>"
                                 "<Event id=\"e_first\">{\"a\":1}</Event>"
                                 "<Event>{\"no\":\"id\"}</Event>"
                                 "<Event id=\"\">{}</Event>"
                                 "<Event id=\"e_empty\"/>"
                                 "<Other id=\"e_other\"/>"
                                 "</Button>"));
    std::vector<std::unique_ptr<JEvent>> events;
    readEventsFromXml(events, document.RootElement(), &button);
    // A null element adds nothing and leaves the events already collected in place.
    readEventsFromXml(events, nullptr, &button);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name, "e_first");
    EXPECT_EQ(events[0]->sender.object<Button>(), &button);
    ASSERT_NE(events[0]->data.json(), nullptr);
    EXPECT_EQ(events[0]->data.json()->get("a").asInt(), 1);
    EXPECT_EQ(events[1]->name, "e_empty");
    ASSERT_NE(events[1]->data.json(), nullptr);
    EXPECT_TRUE(events[1]->data.json()->root().isObject());
    EXPECT_TRUE(events[1]->data.json()->isEmpty());

    // Stored events are sent later, by the owner.
    Log log;
    Recorder r("R", log);
    r.subscribe("e_first");
    // Sending passes a borrowed pointer; the vector still owns the event. False because the
    // recorder did not consume it.
    EXPECT_FALSE(sendEvent(events[0].get()));
    EXPECT_EQ(log, (Log{"R:e_first"}));
}

TEST(EventDispatcher, NamesAreDistinct)
{
    std::set<std::string> names;
    for (const std::string* name : kAllEventNames)
        names.insert(*name);
    // The set drops duplicates, so equal sizes mean that no two constants share a text. Adding an
    // event name means raising both numbers.
    EXPECT_EQ(names.size(), 137u);
    EXPECT_EQ(std::size(kAllEventNames), 137u);
}

TEST(EventDispatcher, UnsubscribingBeforeAnyBusCreatesNone)
{
    // Runs in a fresh process, where no bus exists yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner braces destroy the recorder before the second check, so its destructor is covered
    // as well as unsubscribeAll. Exit code 0 needs both answers to be false: no bus before and
    // none after.
    EXPECT_EXIT(
        {
            bool before = EventDispatcher::created();
            {
                Log log;
                Recorder never("N", log);
                never.unsubscribeAll();
            }
            std::exit(!before && !EventDispatcher::created() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
