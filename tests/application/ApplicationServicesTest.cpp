// The application's answers to server replies, push payloads, events, and its
// configuration-file roles and save converter.
#include "application/Application.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "online/RemoteNotificationManager.h"
#include "online/SaveConverterCommon.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Counts the deliveries of one named event. Subscription lasts exactly as long as the object, so a
// recorder local to a test leaves no listener behind.
class NamedEventRecorder : public EventListener {
public:
    explicit NamedEventRecorder(const std::string& name) { subscribe(name); }
    ~NamedEventRecorder() override { unsubscribeAll(); }
    bool onEvent(const Event&) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

// Gives each test an installed Application with a configuration and an empty bundle. Both roots
// are set before createConfig, which needs them to find its files. TearDown uninstalls the
// application while it still exists, because as a member it is destroyed only afterwards.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = new NullDevice;
        Device::setInstance(device);
        Application::setInstance(&application);
        application.setDataRoot(dir.file("bundle"));
        application.setDocumentsRoot(dir.file("documents"));
        // Writing a file makes the documents folder exist, so the configuration can later be saved
        // there.
        dir.write("documents/keep", "");
        application.createConfig();
    }
    void TearDown() override
    {
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    TempDir dir;
    NullDevice* device = nullptr;
    Application application;
};

// Can be made by the factory but is no save converter, so it tells a registered name apart from a
// usable type.
class NotAConverter : public im::FactoryObject {};

} // namespace

// The reply carries a reset number that is compared with the one stored locally. A reset writes -1
// as the pin code and stores the new number, which is what keeps the same reply from clearing a
// later pin code.
TEST_F(ServicesTest, ServerConfigurationResetsThePinCodeOnce)
{
    Config& config = *application.getConfig();
    config.setString(cfgkey::local_pincode_reset, "3");
    config.setString(cfgkey::options_pin_code, "1234");
    NamedEventRecorder updates("event_config_file_update");

    // 5 meets a stored 3, so the pin code 1234 becomes -1 and 5 is stored. The other key in the
    // reply is merged too, and the result is written to disk.
    application.onConfigReceived("server_pincode_reset 5\nfrom_server yes\n");
    EXPECT_EQ(config.getInt(cfgkey::options_pin_code), -1);
    EXPECT_EQ(config.getUInt(cfgkey::local_pincode_reset), 5u);
    EXPECT_EQ(config.getString("from_server"), "yes");
    EXPECT_EQ(updates.count, 1);
    EXPECT_NE(TempDir::read(dir.file("documents/config.txt")).find("local_pincode_reset 5\n"), std::string::npos);

    config.setString(cfgkey::options_pin_code, "4321");
    // 5 now meets a stored 5, so 4321 survives. The update event is still sent, once for each
    // reply, whether or not anything was reset.
    application.onConfigReceived("server_pincode_reset 5\n");
    EXPECT_EQ(config.getInt(cfgkey::options_pin_code), 4321);
    EXPECT_EQ(config.getUInt(cfgkey::local_pincode_reset), 5u);
    EXPECT_EQ(updates.count, 2);
}

// The id is required and everything else is optional. "number" wins over "n" (12, not 7), and
// parameters are accepted under "params" or "p" and returned as JSON text. A number given as text
// must be entirely digits: "34" gives 34, while "12a" and "-3" give 0, and a value too large is
// held at 4294967295.
TEST(NotificationPayload, ReadsIdNumberAndParameters)
{
    struct Case {
        const char* payload;
        bool result;
        const char* id;
        unsigned number;
        const char* params;
    };
    const Case cases[] = {
        {R"({"aps":{"alert":"hi"},"zemble":{"id":"gift","number":12,"n":7,"params":{"a":1}}})", true, "gift", 12,
         R"({ "a" : 1 })"},
        {R"({"zemble":{"id":"g","n":"12a","p":[1,2]}})", true, "g", 0, "[ 1, 2 ]"},
        {R"({"zemble":{"id":"g","n":"34"}})", true, "g", 34, ""},
        {R"({"zemble":{"id":"g","number":"-3"}})", true, "g", 0, ""},
        {R"({"zemble":{"id":"g","number":"99999999999999999999"}})", true, "g", 4294967295u, ""},
        {R"({"zemble":{"number":12}})", false, "", 0, ""},
        {R"({"aps":{"alert":"hi"}})", false, "", 0, ""},
        {"not json", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        // Old values are put in first, so a successful call that forgets to overwrite an output is
        // caught: a payload without parameters must leave an empty string, not "stale".
        std::string id = "stale", params = "stale";
        unsigned number = 99;
        EXPECT_EQ(parseNotificationPayload(c.payload, id, number, params), c.result) << c.payload;
        // After a refusal the outputs are not checked, so callers should look at the result before
        // using them.
        if (!c.result)
            continue;
        EXPECT_EQ(id, c.id) << c.payload;
        EXPECT_EQ(number, c.number) << c.payload;
        EXPECT_EQ(params, c.params) << c.payload;
    }
}

// Follows payloads through two waiting places: the application holds them until the manager exists
// and set-up is over, then the manager queues them until a screen can take them.
TEST_F(ServicesTest, PushPayloadsWaitForThePushManagerAndArriveParsed)
{
    application.handleRemoteNotification(R"({"zemble":{"id":"r","n":1}})");
    application.handleLaunchNotification(R"({"zemble":{"id":"r","n":2}})");
    application.handleLaunchNotification(R"({"zemble":{"id":"news","n":3,"p":{"m":"hi"}}})");
    EXPECT_EQ(application.getRemoteNotificationManager(), nullptr);
    EXPECT_EQ(application.getLaunchSource(), 1);

    // A device that cannot register for pushes still gets the manager: a
    // script or the launch option hands it the payloads.
    ASSERT_FALSE(device->hasRemoteNotifications());
    application.createRemoteNotifications();
    RemoteNotificationManager* manager = application.getRemoteNotificationManager();
    ASSERT_NE(manager, nullptr);
    // Only the last launch payload was kept; the early one had no manager.
    EXPECT_EQ(manager->getPendingCount(), 1u);
    // The held copy is cleared once the manager has taken it.
    EXPECT_EQ(application.getHeldLaunchPayload(), "");
    // Set-up has not completed: payloads wait for its end, then reach the
    // manager in order. No screen: received payloads wait for the next screen
    // change; unknown kinds and payloads without the product object are not
    // queued.
    application.handleRemoteNotification(R"({"zemble":{"id":"b","p":{"k":"v"}}})");
    application.handleRemoteNotification(R"({"zemble":{"id":"unknown"}})");
    application.handleRemoteNotification(R"({"aps":{}})");
    EXPECT_EQ(manager->getPendingCount(), 1u);
    // Of the three payloads held since the manager was made, only "b" is queued, so the count goes
    // from 1 to 2.
    application.deliverHeldPayloads();
    EXPECT_EQ(manager->getPendingCount(), 2u);
}

// The purchase event is answered with false for a JSON object, a plain number and no data at all,
// so a handler must not assume which kind of value it carries.
TEST_F(ServicesTest, PurchaseEventsPassOnRolesAndConverters)
{
    Json data(R"({"id":"inappStarterKit"})");
    EXPECT_FALSE(application.onEvent(Event("event_inapp_buy", EventValue(), EventValue(&data))));
    EXPECT_FALSE(application.onEvent(Event("event_inapp_buy", EventValue(), EventValue(42))));
    EXPECT_FALSE(application.onEvent(Event("event_inapp_buy")));

    EXPECT_EQ(application.getConfigurationFile(ConfigurationProvider::kGameFileRole),
              dir.file("bundle") + "/data/zemble_orin.xml");
    EXPECT_NE(application.getConfigurationFile(ConfigurationProvider::kElementImagesFileRole)
                  .find("/elements/elements.xml"),
              std::string::npos);
    // An unknown role gives an empty path rather than a default file.
    EXPECT_EQ(application.getConfigurationFile("other"), "");

    IM_FACTORY_REGISTER("TestGameSaveConverter", NotAConverter);
    IM_FACTORY_REGISTER("RealGameSaveConverter", SaveConverterCommon);
    // Only a converter made under the name counts; without one the save steps are skipped.
    EXPECT_EQ(createSaveConverter("TestGameSaveConverter"), nullptr);
    EXPECT_NE(createSaveConverter("RealGameSaveConverter"), nullptr);
    EXPECT_EQ(createSaveConverter("UnknownSaveConverter"), nullptr);

    // After a replace with the pin code cleared, the child lock goes off.
    application.getConfig()->setString(cfgkey::options_pin_code, "-1");
    // -1 is the same cleared value that a server reset writes, so the lock is not left on with no
    // pin code to open it.
    application.getConfig()->setString(cfgkey::options_kids_safe, "1");
    application.convertSaves(true);
    EXPECT_EQ(application.getConfig()->getUInt(cfgkey::options_kids_safe), 0u);
}
