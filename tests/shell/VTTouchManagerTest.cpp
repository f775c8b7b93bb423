/*
 * Feeds lists of host fingers to the touch manager and compares, as text, the calls its receiver
 * gets. One bound finger is reported through the single-touch calls, several through the
 * multi-touch calls, which carry every bound finger and not just the changed one. When the number
 * of bound fingers changes, the running gesture is closed with an up or a cancel, and a new down
 * opens with the fingers that remain, numbered from 0 again.
 */
#include "VTTouchManager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Writes every call as "kind id@x,y ..." for the table below.
class FakeReceiver : public ofxiPhoneApp {
public:
    void touchDown(ofTouchEventArgs& t) override { single("down", t); }
    void touchMoved(ofTouchEventArgs& t) override { single("moved", t); }
    void touchUp(ofTouchEventArgs& t) override { single("up", t); }
    void touchCancelled(ofTouchEventArgs& t) override { single("cancelled", t); }
    void multiTouchDown(ofTouchMap& m) override { multi("mdown", m); }
    void multiTouchMoved(ofTouchMap& m) override { multi("mmoved", m); }
    void multiTouchUp(ofTouchMap& m) override { multi("mup", m); }
    void multiTouchCancelled(ofTouchMap& m) override { multi("mcancelled", m); }

    void single(const char* kind, const ofTouchEventArgs& t)
    {
        std::ostringstream out;
        out << kind << " " << t.id << "@" << t.x << "," << t.y;
        calls.push_back(out.str());
    }
    // The expected texts list the ids in ascending order, so they rely on the map being walked
    // that way. Whole coordinates print without a decimal point.
    void multi(const char* kind, const ofTouchMap& m)
    {
        std::ostringstream out;
        out << kind;
        for (const auto& e : m)
            out << " " << e.first << "@" << e.second.x << "," << e.second.y;
        calls.push_back(out.str());
    }
    std::vector<std::string> calls;
};

// One call to the manager. The list may be empty, as in the move that follows a cancel.
struct Action {
    char kind; // b began, m moved, e ended, c cancelled
    std::vector<HostTouch> touches;
};

// The key is the host's own number for a finger, such as 7; the ids in the recorded calls are
// given out by the manager.
HostTouch finger(int64_t key, float x, float y)
{
    return HostTouch{key, x, y};
}

} // namespace

TEST(VTTouchManager, ModesAndIds)
{
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<std::string> calls;
        size_t boundAfter;
    };
    // With keys 7, 8 and 9 down as ids 0, 1 and 2, lifting 7 at (5, 5) first reports all three up,
    // id 0 at its new place, and then 8 and 9 down as ids 0 and 1. A cancel that names only key 8
    // drops all three, so the move after it reports nothing. Neither does a second lift of a
    // finger already gone.
    const Case cases[] = {
        {"two fingers at once",
         {{'b', {finger(7, 1, 1), finger(9, 2, 2)}}},
         {"mdown 0@1,1 1@2,2"},
         2},
        {"a second finger lands",
         {{'b', {finger(7, 1, 1)}}, {'b', {finger(9, 2, 2)}}},
         {"down 0@1,1", "cancelled 0@1,1", "mdown 0@1,1 1@2,2"},
         2},
        {"three down, finger 0 lifts",
         {{'b', {finger(7, 1, 1), finger(8, 2, 2), finger(9, 3, 3)}}, {'e', {finger(7, 5, 5)}}},
         {"mdown 0@1,1 1@2,2 2@3,3", "mup 0@5,5 1@2,2 2@3,3", "mdown 0@2,2 1@3,3"},
         2},
        {"two down, one lifts",
         {{'b', {finger(7, 1, 1), finger(8, 2, 2)}}, {'e', {finger(8, 2, 2)}}},
         {"mdown 0@1,1 1@2,2", "mup 0@1,1 1@2,2", "down 0@1,1"},
         1},
        {"a cancel with three down",
         {{'b', {finger(7, 1, 1), finger(8, 2, 2), finger(9, 3, 3)}}, {'c', {finger(8, 2, 2)}}, {'m', {}}},
         {"mdown 0@1,1 1@2,2 2@3,3", "mcancelled 0@1,1 1@2,2 2@3,3"},
         0},
        {"single touch moves and lifts",
         {{'b', {finger(7, 1, 1)}}, {'m', {finger(7, 4, 4)}}, {'e', {finger(7, 4, 4)}}, {'e', {finger(7, 4, 4)}}},
         {"down 0@1,1", "moved 0@4,4", "up 0@4,4"},
         0},
    };
    for (const Case& c : cases) {
        // A fresh pair for each case, so no bound finger carries over. The receiver comes first
        // because the manager is handed its address.
        FakeReceiver receiver;
        VTTouchManager manager(1.0f, &receiver);
        for (const Action& a : c.actions) {
            switch (a.kind) {
            case 'b': manager.touchesBegan(a.touches); break;
            case 'm': manager.touchesMoved(a.touches); break;
            case 'e': manager.touchesEnded(a.touches); break;
            case 'c': manager.touchesCancelled(a.touches); break;
            }
        }
        // Comparing the whole list also catches extra calls and a wrong order.
        EXPECT_EQ(receiver.calls, c.calls) << c.name;
        EXPECT_EQ(manager.boundCount(), c.boundAfter) << c.name;
    }
}

TEST(VTTouchManager, RetinaScaleAndTheTwentyFirstFinger)
{
    FakeReceiver receiver;
    VTTouchManager manager(2.0f, &receiver);
    // Scale 2 doubles both coordinates: (10, 20) arrives as (20, 40).
    manager.touchesBegan({finger(1, 10, 20)});
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"down 0@20,40"});
    // Lets go of finger 1, so that the twenty below have every place to themselves.
    manager.touchesCancelled({});

    std::vector<HostTouch> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(finger(100 + i, 0, 0));
    manager.touchesBegan(twenty);
    // Drops the calls made while the twenty landed, leaving only what the extra finger causes.
    receiver.calls.clear();
    manager.touchesBegan({finger(500, 1, 1)}); // not bound: all 20 again
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].rfind("mdown 0@", 0), 0u);
    EXPECT_EQ(manager.boundCount(), 20u);
    receiver.calls.clear();
    // Finger 500 never got a place, so lifting it frees none and the count stays at 20.
    manager.touchesEnded({finger(500, 1, 1)}); // up with the 20, then down with the same 20
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].rfind("mup", 0), 0u);
    EXPECT_EQ(receiver.calls[1].rfind("mdown", 0), 0u);
    EXPECT_EQ(manager.boundCount(), 20u);
}
