// The statistics queue: sending one form at a time with its pauses, the
// 100-form limit around the form in flight, the queue file on every change,
// its reading rules, the request text and the background step.
#include "core/WriteRetry.h"
#include "core/XmlUtils.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpResponse.h"
#include "social/HttpFormXml.h"
#include "social/StatisticsManager.h"
#include "support/MemoryDevice.h"
#include "utils/ofUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

// The queue file's key in the memory device's file map. The manager writes under it, and the tests
// read and plant text under the same key.
const char* const kPath = "/docs/statistics.xml";

// Stands still until a test adds to it, so a pause measured on the system clock can be stepped
// exactly.
unsigned long long gStatisticsClockMs = 5000000;

unsigned long long statisticsClock()
{
    return gStatisticsClockMs;
}

// Each test gets a new memory device and builds its manager through make(). The manager's send
// callback records accepted forms in sent_, and the test plays the server by calling answer() or
// fail().
class StatisticsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new device per test, so files, failWrites and game types set by one test do not reach
        // the next.
        device_ = new MemoryDevice;
        Device::setInstance(device_);
    }
    void TearDown() override
    {
        // The manager goes while a device is still installed, so nothing its destructor does can
        // meet a null instance.
        manager_.reset();
        Device::setInstance(nullptr);
    }

    // The new manager is built, and reads the file, before the assignment destroys the old one. A
    // test that needs the old one gone first calls manager_.reset() itself.
    StatisticsManager& make()
    {
        manager_ = std::make_unique<StatisticsManager>(kPath, [this](const HttpForm& form) {
            // A refused form is not recorded, so sent_.size() counts accepted sends. A form sent
            // again after a failure appears twice.
            if (!serverUp_)
                return false;
            sent_.push_back(form);
            return true;
        });
        return *manager_;
    }

    // Hands the status straight to the manager. A 500 arrives here through newResponse() too, not
    // through newError().
    void answer(int status)
    {
        ofxHttpResponse response;
        response.status = status;
        manager_->newResponse(response);
    }

    // The path of a connection that brought no answer: it enters through newError(), yet must lead
    // to the same long pause as a 500.
    void fail()
    {
        ofxHttpResponse response;
        response.status = 400;
        manager_->newError(response);
    }

    // Runs frames of `stepMs` until a new form is sent; the time it took.
    double msUntilNextSend(double stepMs, double limitMs)
    {
        const size_t before = sent_.size();
        double elapsed = 0.0;
        while (sent_.size() == before && elapsed < limitMs) {
            manager_->update(JTime::fromMilliseconds(stepMs));
            elapsed += stepMs;
        }
        // The step that sends is counted, so a real time is at least one step. -1 therefore means
        // the limit passed without a send, and it fails any lower bound a test puts on the wait.
        return sent_.size() == before ? -1.0 : elapsed;
    }

    // The events named in the queue file, in order.
    std::vector<std::string> eventsOnDisk() const
    {
        std::vector<std::string> events;
        TiXmlDocument document;
        // A missing file reads as empty text through operator[], and text that does not parse
        // gives no events, so "no file" and "empty queue" look the same to the caller.
        if (!xmlParseDocument(document, device_->files[kPath]))
            return events;
        for (const TiXmlElement* form = document.RootElement()->FirstChildElement("Form"); form != nullptr;
             form = form->NextSiblingElement("Form"))
            events.push_back(eventOf(xmlText(form->FirstChildElement("Action"), std::string())));
        return events;
    }

    static std::string eventOf(const std::string& action)
    {
        // In "?cmd=stat&event=STAT_A&amount=1" the key starts at 9 and the next '&' is at 22. The
        // name starts after the 7 characters of "&event=", at 16, and is 22 - 9 - 7 = 6 long.
        // Without a closing '&' the length is huge and substr() stops at the end of the text.
        const size_t at = action.find("&event=");
        const size_t end = action.find('&', at + 1);
        return at == std::string::npos ? std::string() : action.substr(at + 7, end - at - 7);
    }

    MemoryDevice* device_ = nullptr;
    std::unique_ptr<StatisticsManager> manager_;
    std::vector<HttpForm> sent_;
    bool serverUp_ = true;
};

TEST_F(StatisticsQueue, FullQueueDropsTheOldestWaitingFormNeverTheOneInFlight)
{
    StatisticsManager& queue = make();
    // No frame runs in this loop, so nothing is in flight while the queue fills to exactly 100.
    for (int i = 0; i < 100; ++i)
        queue.sendEvent("STAT_" + std::to_string(i), std::string());
    // One frame sends STAT_0, but the form stays in the queue until its answer comes. That is why
    // it still counts towards the 100.
    queue.update(JTime::fromMilliseconds(16));
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(eventOf(sent_[0].action), "STAT_0");

    // The 101st form forces a drop. The front form is already with the server and its answer is
    // still to come, so the second one has to go.
    queue.sendEvent("STAT_NEW", std::string());
    std::vector<HttpForm> forms = queue.queuedForms();
    ASSERT_EQ(forms.size(), 100u);
    EXPECT_EQ(eventOf(forms[0].action), "STAT_0");  // in flight, kept
    EXPECT_EQ(eventOf(forms[1].action), "STAT_2");  // STAT_1 was the oldest waiting
    EXPECT_EQ(eventOf(forms.back().action), "STAT_NEW");

    answer(200);
    forms = queue.queuedForms();
    // The 200 takes STAT_0 off, 100 to 99, and the file must show the same new front as the
    // memory.
    ASSERT_EQ(forms.size(), 99u);
    EXPECT_EQ(eventOf(forms[0].action), "STAT_2");
    EXPECT_EQ(eventsOnDisk().front(), "STAT_2");
}

TEST_F(StatisticsQueue, PausesAfterEachKindOfAnswer)
{
    struct Case {
        const char* what;
        int status;  // 0: no HTTP answer at all
        double pauseMs;
        // Forms still queued after the answer: 2 when the sent one is done with, 3 when it is kept
        // to be sent again.
        size_t left;
    };
    const Case cases[] = {
        {"200", 200, 300.0, 2},
        {"500", 500, 15000.0, 3},
        {"failed connection", 0, 15000.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent_.clear();
        // Without this the new manager would load the forms the previous case left in the file.
        device_->files.clear();
        StatisticsManager& queue = make();
        queue.sendEvent("STAT_A", "1");
        queue.sendEvent("STAT_B", "2");
        queue.sendEvent("STAT_C", "3");
        // The very first frame sends: a fresh queue has no pause to wait out.
        ASSERT_EQ(msUntilNextSend(10.0, 100.0), 10.0);
        queue.update(JTime::fromMilliseconds(10));
        EXPECT_EQ(sent_.size(), 1u) << "one form in flight at a time";
        if (c.status == 0)
            fail();
        else
            answer(c.status);
        EXPECT_EQ(queue.queuedCount(), c.left);
        EXPECT_EQ(eventsOnDisk().size(), c.left);
        // The limit lies above the longest expected pause, 15000 ms. With 10 ms frames a 300 ms
        // pause must measure at least 300 and less than 310.
        const double waited = msUntilNextSend(10.0, 20000.0);
        EXPECT_GE(waited, c.pauseMs);
        EXPECT_LT(waited, c.pauseMs + 10.0);
        // Two forms left means STAT_A was accepted and STAT_B follows; three means STAT_A itself
        // goes out again.
        EXPECT_EQ(eventOf(sent_.back().action), c.left == 2 ? "STAT_B" : "STAT_A");
    }
}

TEST_F(StatisticsQueue, WithoutAServerFormsWait)
{
    serverUp_ = false;
    StatisticsManager& queue = make();
    queue.sendEvent("STAT_A", std::string());
    // Five refused sends in a row: each leaves the form queued and nothing in flight.
    for (int i = 0; i < 5; ++i)
        queue.update(JTime::fromMilliseconds(1000));
    EXPECT_FALSE(queue.isInFlight());
    EXPECT_EQ(queue.queuedCount(), 1u);
    serverUp_ = true;
    // A refusal starts no long pause as a failed answer does, so a 16 ms frame is enough once the
    // server is back.
    queue.update(JTime::fromMilliseconds(16));
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(StatisticsQueue, AnAnswerWithNothingInFlightChangesNothing)
{
    StatisticsManager& queue = make();
    queue.sendEvent("STAT_A", std::string());
    // STAT_A is queued but no frame has sent it, so a stray 200 must not take it off as if it had
    // been delivered.
    answer(200);
    EXPECT_EQ(queue.queuedCount(), 1u);
}

TEST_F(StatisticsQueue, EveryQueuedEventIsOnDiskWhenTheCallReturns)
{
    StatisticsManager& queue = make();
    // No save() and no frame follows: sendEvent() itself has to write the file before it returns.
    queue.sendEvent("STAT_ONE", "x");
    EXPECT_EQ(eventsOnDisk(), (std::vector<std::string>{"STAT_ONE"}));
    queue.sendEvent("STAT_TWO", "y");
    EXPECT_EQ(eventsOnDisk(), (std::vector<std::string>{"STAT_ONE", "STAT_TWO"}));
    // A new manager over the same documents has the queue back.
    manager_.reset();
    StatisticsManager& again = make();
    std::vector<HttpForm> forms = again.queuedForms();
    ASSERT_EQ(forms.size(), 2u);
    // The manager that queued the form is gone, so a loaded form must name the new one as the
    // listener for its answer.
    EXPECT_EQ(forms[0].listener, &again);
    EXPECT_EQ(eventOf(forms[1].action), "STAT_TWO");
}

// A queue file that cannot be written (a full disk) is written again once the
// pause after the failure is over, without waiting for the next event.
TEST_F(StatisticsQueue, AQueueThatCouldNotBeWrittenIsWrittenAgainAfterAPause)
{
    // The write pause runs on the system clock, not on the step given to update(), so the loop
    // below moves both by 16 ms.
    ofSetSystemTimeSource(&statisticsClock);
    // With sending refused the form stays queued, so the later write still has STAT_ONE to store.
    serverUp_ = false;
    StatisticsManager& queue = make();
    device_->failWrites = true;
    queue.sendEvent("STAT_ONE", "x");
    device_->failWrites = false;
    // Taken after the failed write in sendEvent(), so only a write made by the frames below could
    // raise the count.
    const int attempts = device_->writeCalls;
    // 100 frames of 16 ms make 1600 ms, which must stay inside WriteRetry::kPauseMs for the next
    // check to hold.
    for (int frame = 0; frame < 100; ++frame) {
        queue.update(JTime::fromMilliseconds(16));
        gStatisticsClockMs += 16;
    }
    EXPECT_EQ(device_->writeCalls, attempts) << "no write at every frame";
    EXPECT_TRUE(eventsOnDisk().empty());
    gStatisticsClockMs += WriteRetry::kPauseMs;
    queue.update(JTime::fromMilliseconds(16));
    // The time source is global, so it is put back before other tests run.
    ofSetSystemTimeSource(nullptr);
    EXPECT_EQ(eventsOnDisk(), (std::vector<std::string>{"STAT_ONE"}));
}

TEST_F(StatisticsQueue, PurchaseFormRoundTripsThroughTheFile)
{
    HttpForm form;
    // The value already holds an escape. It must come back as "%2B", neither decoded to '+' nor
    // escaped a second time.
    form.addFormField("ticket", "abc%2Bdef");
    form.method = HttpForm::kFieldsInPostBody;
    make().sendEventForm("STAT_INAPP_BUY", "pack_1", form);
    const std::string text = device_->files[kPath];
    EXPECT_EQ(text.rfind("<Queue>", 0), 0u) << text;
    // Pins the layout of the file: a tab before the form, the name before the method, and
    // kFieldsInPostBody stored as the number 2.
    EXPECT_NE(text.find("\t<Form name=\"\" method=\"2\">"), std::string::npos) << text;

    manager_.reset();
    std::vector<HttpForm> forms = make().queuedForms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].method, 2);
    EXPECT_EQ(forms[0].fieldNames, (std::vector<std::string>{"ticket"}));
    EXPECT_EQ(forms[0].fieldValues, (std::vector<std::string>{"abc%2Bdef"}));
    EXPECT_EQ(eventOf(forms[0].action), "STAT_INAPP_BUY");
}

// What the queue holds loads back as it was queued, whatever bytes an event
// name or a field brings: control bytes, a line break, spaces at an end or in
// a row (XML folds those); a plain form stays plain text in the file.
TEST_F(StatisticsQueue, EveryQueuedFormLoadsBackAsItWasQueued)
{
    HttpForm odd;
    odd.addFormField(" ticket", "line one\nline  two ");
    // The explicit length 6 is needed: built from the literal alone, the string would end at the
    // zero byte after "a".
    odd.addFormField("raw", std::string("a\0b\x03\x18\x7f", 6));
    odd.method = HttpForm::kFieldsInPostBody;
    StatisticsManager& queue = make();
    queue.sendEventForm("STAT_\x03{\"  tat&am\x18\x1a", "x", odd);
    queue.sendEvent("STAT_PLAIN", "1");
    queue.save();
    const std::vector<HttpForm> queued = queue.queuedForms();
    ASSERT_EQ(queued.size(), 2u);
    const std::string text = device_->files[kPath];
    EXPECT_NE(text.find("<Action>?cmd=stat&amp;"), std::string::npos) << "a plain action stays readable\n" << text;

    manager_.reset();
    const std::vector<HttpForm> loaded = make().queuedForms();
    ASSERT_EQ(loaded.size(), 2u);
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].name, queued[i].name) << i;
        EXPECT_EQ(loaded[i].method, queued[i].method) << i;
        EXPECT_EQ(loaded[i].action, queued[i].action) << i;
        EXPECT_EQ(loaded[i].fieldNames, queued[i].fieldNames) << i;
        EXPECT_EQ(loaded[i].fieldValues, queued[i].fieldValues) << i;
    }
    // Writing the loaded forms gives the same text byte for byte, so repeated loads and saves do
    // not change the file.
    EXPECT_EQ(StatisticsManager::fileText(loaded), text);
}

TEST_F(StatisticsQueue, ReadingTheFile)
{
    // Forms S0 to S149. Keeping the newest 100 drops S0 to S49, so the first one loaded is S50.
    std::string many = "<Queue>";
    for (int i = 0; i < 150; ++i)
        many += "<Form name=\"\" method=\"1\"><IDs/><Values/><Action>?cmd=stat&amp;event=S" + std::to_string(i) +
                "&amp;amount=</Action></Form>";
    many += "</Queue>";
    struct Case {
        const char* what;
        std::string text;
        size_t forms;
        std::string first;
    };
    // The root's name does not matter, foreign elements are passed over, and missing IDs or Values
    // mean a form without fields.
    const Case cases[] = {
        {"another root", "<Foo><Other/><Form method=\"1\"><Action>?a&amp;event=E1&amp;x</Action></Form></Foo>", 1, "E1"},
        {"no IDs or Values", "<Queue><Form method=\"1\"><Action>?a&amp;event=E2&amp;x</Action></Form></Queue>", 1, "E2"},
        {"the newest 100 of 150", many, 100, "S50"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device_->files.clear();
        device_->files[kPath] = c.text;
        std::vector<HttpForm> forms = make().queuedForms();
        ASSERT_EQ(forms.size(), c.forms);
        if (!forms.empty()) {
            EXPECT_EQ(eventOf(forms[0].action), c.first);
            EXPECT_TRUE(forms[0].fieldNames.empty());
        }
    }
}

TEST_F(StatisticsQueue, AnUnreadableFileIsKeptAndTheQueueStartsEmpty)
{
    device_->files[kPath] = "<Queue><Form>";
    EXPECT_EQ(make().queuedCount(), 0u);
    // The broken text is kept under a second name, where later writes of the queue file do not
    // replace it.
    EXPECT_EQ(device_->files[std::string(kPath) + ".unreadable"], "<Queue><Form>");
}

TEST_F(StatisticsQueue, ReadingAFormElement)
{
    HttpForm form;
    EXPECT_FALSE(readHttpFormXml(form, nullptr));
    TiXmlElement element("Form");
    HttpForm written;
    written.addFormField("a", "1");
    written.addFormField("b", "2");
    written.method = 2;
    written.name = "n";
    written.action = "?cmd=stat";
    // The same element is filled and read back with no text in between, so this checks the
    // element's layout and not the parser.
    writeHttpFormXml(written, &element);
    ASSERT_TRUE(readHttpFormXml(form, &element));
    EXPECT_EQ(form.fieldNames, written.fieldNames);
    EXPECT_EQ(form.fieldValues, written.fieldValues);
    EXPECT_EQ(form.name, "n");
    EXPECT_EQ(form.action, "?cmd=stat");
}

TEST_F(StatisticsQueue, RequestText)
{
    device_->gameId = "ZembleOrin";
    device_->platform = "Linux";
    const std::string text = StatisticsManager::requestText("STAT_X Y", "a b&c");
    EXPECT_EQ(text.rfind("?cmd=stat&udid=", 0), 0u) << text;
    EXPECT_EQ(text.find("&lang="), std::string::npos) << "no localisation yet";
    EXPECT_NE(text.find("&platform=Linux&"), std::string::npos) << text;
    EXPECT_NE(text.find("&game_type=DEBUG&game_id=ZembleOrin&"), std::string::npos) << text;
    // The event goes in as given, space included, while the amount is percent-encoded: "a b&c"
    // becomes "a%20b%26c".
    EXPECT_NE(text.find("&event=STAT_X Y&amount=a%20b%26c"), std::string::npos) << text;
    device_->baseGameType = Device::GAME_TYPE_FREE;
    device_->gameType = Device::GAME_TYPE_F2P;
    // With both types set, the base type and the game type are joined by an underscore in place of
    // DEBUG.
    EXPECT_NE(StatisticsManager::requestText("S", "").find("&game_type=FREE_F2P&"), std::string::npos);
    // Device values are encoded as the server client's common query encodes
    // them, so a space or an "&" cannot break the request.
    device_->version = "2.0 beta";
    device_->platform = "Linux&x=1";
    device_->gameId = "Zemble Orin";
    const std::string encoded = StatisticsManager::requestText("S", "");
    EXPECT_NE(encoded.find("&version=2.0%20beta&platform=Linux%26x%3D1&"), std::string::npos) << encoded;
    EXPECT_NE(encoded.find("&game_id=Zemble%20Orin&"), std::string::npos) << encoded;
    // The event "S" and the empty amount hold no space, so any space found would come from a
    // device value.
    EXPECT_EQ(encoded.find(' '), std::string::npos) << encoded;
}

TEST_F(StatisticsQueue, GoingToTheBackgroundQueuesTheCloseEventAndWritesTheFile)
{
    StatisticsManager& queue = make();
    // No frame runs after close(), so the event has to be on disk by the time the call returns.
    queue.close();
    EXPECT_TRUE(queue.isClosing());
    EXPECT_EQ(eventsOnDisk(), (std::vector<std::string>{"STAT_APPLICATION_CLOSE"}));
    queue.resume();
    EXPECT_FALSE(queue.isClosing());
}

} // namespace
