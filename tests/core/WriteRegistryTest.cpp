#include "core/WriteRegistry.h"

#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A store that notes which of its writers ran.
struct NotingStore {
    NotingStore(const std::string& name, std::vector<std::string>& calls)
    {
        registration = WriteRegistry::add(name, {[name, &calls](bool ending) {
                                                     calls.push_back(name + (ending ? " again ending" : " again"));
                                                 },
                                                 [name, &calls] { calls.push_back(name + " all"); }});
    }
    WriteRegistry::Registration registration;
};

class WriteRegistryTest : public ::testing::Test {
protected:
    // A mark left by another test goes with a walk of an empty list.
    void SetUp() override { WriteRegistry::writeUnsaved(false); }
    std::vector<std::string> calls;
};

} // namespace

// The walks reach every store in the order they came, each once; after the
// folder was made again the next walk (and only it) writes every store's whole
// state instead, at a frame as at the end.
TEST_F(WriteRegistryTest, WalksReachEveryStoreAndAFolderMadeAgainWritesEverythingOnce)
{
    NotingStore first("first", calls);
    NotingStore second("second", calls);
    EXPECT_EQ(WriteRegistry::names(), (std::vector<std::string>{"first", "second"}));
    WriteRegistry::writeUnsaved(false);
    WriteRegistry::writeUnsaved(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first again", "second again", "first again ending",
                                               "second again ending"}));

    for (bool ending : {false, true}) {
        calls.clear();
        WriteRegistry::folderRemade();
        WriteRegistry::folderRemade(); // two writes that found it gone: one walk
        WriteRegistry::writeUnsaved(ending);
        WriteRegistry::writeUnsaved(ending);
        const std::string again = ending ? " again ending" : " again";
        EXPECT_EQ(calls, (std::vector<std::string>{"first all", "second all", "first" + again, "second" + again}));
    }
}

// A store that leaves is never called again, also when it leaves from its own
// writer; a registration handed on keeps the store in the list once.
TEST_F(WriteRegistryTest, AStoreThatLeavesIsNotCalledAgain)
{
    auto first = std::make_unique<NotingStore>("first", calls);
    WriteRegistry::Registration leaving;
    leaving = WriteRegistry::add("leaving", {[&leaving, this](bool) {
                                                 calls.push_back("leaving again");
                                                 leaving.reset();
                                             },
                                             nullptr});
    NotingStore third("third", calls);
    WriteRegistry::Registration moved = std::move(third.registration);
    EXPECT_FALSE(third.registration.active());
    WriteRegistry::writeUnsaved(false);
    first.reset();
    WriteRegistry::folderRemade();
    WriteRegistry::writeUnsaved(false); // "leaving" has no `all`, and is gone
    WriteRegistry::writeUnsaved(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first again", "leaving again", "third again", "third all",
                                               "third again"}));
    moved.reset();
    for (const std::string& name : WriteRegistry::names())
        EXPECT_NE(name, "third");
}

namespace {

// The platform's look at the folder, as the installed device makes it: noted
// in the calls, and finding another folder once when told to.
class LookingDevice : public NullDevice {
public:
    explicit LookingDevice(std::vector<std::string>& calls) : calls_(calls) {}
    void checkDocumentsFolder() override
    {
        calls_.push_back("look");
        if (findsAnother) {
            findsAnother = false;
            WriteRegistry::folderRemade();
        }
    }
    bool findsAnother = false;

private:
    std::vector<std::string>& calls_;
};

} // namespace

// Every walk looks at the folder first; when the look finds another folder in
// its place, that same walk writes every store's whole state, at a frame as
// at the end, and the next walks go on as before. Once the device is gone no
// walk looks.
TEST_F(WriteRegistryTest, AFolderFoundReplacedIsWrittenWholeByTheSameWalk)
{
    NotingStore first("first", calls);
    NotingStore second("second", calls);
    auto* device = new LookingDevice(calls);
    Device::setInstance(device);
    for (bool ending : {false, true}) {
        calls.clear();
        const std::string again = ending ? " again ending" : " again";
        WriteRegistry::writeUnsaved(ending);
        device->findsAnother = true;
        WriteRegistry::writeUnsaved(ending);
        WriteRegistry::writeUnsaved(ending);
        EXPECT_EQ(calls, (std::vector<std::string>{"look", "first" + again, "second" + again, "look", "first all",
                                                   "second all", "look", "first" + again, "second" + again}));
    }
    Device::setInstance(nullptr);
    calls.clear();
    WriteRegistry::writeUnsaved(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first again", "second again"}));
}
