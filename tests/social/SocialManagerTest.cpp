// The social manager: one request at a time in posting order, networks
// without a handler, and the texts it shares (reaction shares for each
// network, Open Graph actions, picture addresses).
#include "core/Factory.h"
#include "core/Json.h"
#include "model/LogicReactionInfo.h"
#include "resources/Localization.h"
#include "social/SocialManager.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers what it was asked and ends only when told to.
class RecordingHandler : public SocialHandler {
public:
    // Shared by all instances, because the factory creates the handlers and the test never holds
    // one itself. Nothing clears this list, so later counts include earlier requests.
    static inline std::vector<std::string> started;
    static inline std::vector<RecordingHandler*> running;

    // Records the message and returns without completing, so the request stays open and holds up
    // the queue until end() is called.
    void share() override
    {
        started.push_back(getShareInfo().message);
        running.push_back(this);
    }
    void end()
    {
        // Leaves the list first: finishing this request starts the next one, whose share() pushes
        // to the same vector. That way front() is again the open request once end() returns.
        running.erase(std::find(running.begin(), running.end(), this));
        complete(0, std::string());
        finish();
    }
};

class DeviceWithGame : public NullDevice {
public:
    std::string getShortGameID() override { return "zo"; }
};

// The order of the arguments is not the order in the shared texts: results given as Steam, Mud
// come out as "Mud, Steam".
LogicReactionInfo reaction(const std::vector<std::string>& sources, const std::vector<std::string>& results)
{
    ReactionSource from;
    for (const std::string& name : sources)
        from.insert(name);
    ReactionResult to;
    for (const std::string& name : results)
        to.insert(name);
    return LogicReactionInfo(from, to);
}

class SocialTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = new DeviceWithGame;
        // Appears in lower case in the expected link, next to the short game id: zo_linux_debug.
        device_->platform = "Linux";
        Device::setInstance(device_);
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object it points to is destroyed.
        Localization::setInstance(nullptr);
        localization_.reset();
        Device::setInstance(nullptr);
    }

    // Writes the strings to a language file in the temporary directory, loads it and makes it the
    // global localization. A test must call this before it asks for a text. The strings go into
    // the XML as they are, so they must already be valid markup.
    void useTexts(const std::string& strings)
    {
        languages_.write("EN/interface.xml", "<?xml version=\"1.0\"?>\n<Localization>" + strings + "</Localization>\n");
        localization_ = std::make_unique<Localization>(languages_.path(), "EN");
        localization_->setLanguage("EN", nullptr);
        Localization::setInstance(localization_.get());
    }

    static std::string text(const std::string& key, const std::string& value)
    {
        return "<String name=\"" + key + "\">" + value + "</String>";
    }

    DeviceWithGame* device_ = nullptr;
    TempDir languages_;
    std::unique_ptr<Localization> localization_;
};

TEST(SocialQueue, RequestsRunOneAtATimeInPostingOrder)
{
    // The registered name is the network name the posts below use; that is how post() gets to this
    // handler.
    IM_FACTORY_REGISTER_CREATOR("recording", &im::Factory::createInstance<RecordingHandler>);
    std::vector<int> statuses;
    SocialManager& social = SocialManager::instance();
    // Holds a reference to the local statuses while the manager is a singleton, so every accepted
    // request has to be ended before the test returns.
    auto callback = [&statuses](const ShareInfo&, int status, const std::string&) { statuses.push_back(status); };
    ShareInfo first;
    first.network = "recording";
    first.action = "share";
    first.message = "one";
    ShareInfo second = first;
    second.message = "two";
    social.post(first, callback);
    social.post(second, callback);
    EXPECT_EQ(RecordingHandler::started, (std::vector<std::string>{"one"}));
    // This single call reports status 0 for "one" and also starts "two".
    RecordingHandler::running.front()->end();
    EXPECT_EQ(RecordingHandler::started, (std::vector<std::string>{"one", "two"}));
    RecordingHandler::running.front()->end();
    EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
    EXPECT_TRUE(RecordingHandler::running.empty());

    // Networks without a handler: dropped, no callback, the queue free.
    for (const char* network : {"googleplus", "ms_share"}) {
        ShareInfo dropped = first;
        dropped.network = network;
        social.post(dropped, callback);
        EXPECT_FALSE(social.isConnected(network));
        EXPECT_EQ(social.userName(network), "");
    }
    EXPECT_EQ(statuses.size(), 2u);
    social.post(first, callback);
    // Three because the list was never cleared: "one", "two" and now "one" again. A dropped
    // request that still occupied the queue would leave it at two.
    EXPECT_EQ(RecordingHandler::started.size(), 3u) << "the queue still runs";
    RecordingHandler::running.front()->end();
}

TEST_F(SocialTexts, ReactionShares)
{
    // The bars show where they are removed: "Fi|re" and "T|4" lose theirs, while the Twitter
    // template keeps its own. In the numbered templates %s is the user name and {1}, {2}, {3} are
    // the two sources and the results; in the Twitter one the three %s are the words themselves.
    useTexts(text("Fire", "Fi|re") + text("Water", "Water") + text("Steam", "Steam") + text("Mud", "Mud") +
             text("SOCIAL_USERNAME_DUMMY", "Ann") + text("SOCIAL_TEMPLATE_0", "T0 %s {1}+{2}={3}") +
             text("SOCIAL_TEMPLATE_1", "T1 %s {1}+{2}={3}") + text("SOCIAL_TEMPLATE_2", "T2 %s {1}+{2}={3}") +
             text("SOCIAL_TEMPLATE_3", "T3 %s {1}+{2}={3}") + text("SOCIAL_TEMPLATE_4", "T|4 %s {3} from {1} {2}") +
             text("SOCIAL_TWITTER_TEMPLATE", "Tw|eet %s+%s=%s"));
    struct Case {
        const char* what;
        std::string network;
        LogicReactionInfo reaction;
        std::string message;  // empty: nothing to share
        std::string link;
    };
    const std::string link = "https://social.zemble-orin.example/app/?post_type=zo_linux_debug";
    // Two results select SOCIAL_TEMPLATE_4 and fill {3} with both names, joined by a comma. The
    // tweet needs three words, so Fire and Steam alone make no share.
    const Case cases[] = {
        {"two results", "facebook", reaction({"Fire", "Water"}, {"Steam", "Mud"}), "T4 Ann Mud, Steam from Fire Water", link},
        {"platform share has no link", "ms_share", reaction({"Fire", "Water"}, {"Steam", "Mud"}),
         "T4 Ann Mud, Steam from Fire Water", ""},
        {"twitter keeps its template's bars", "twitter", reaction({"Fire", "Water"}, {"Steam"}), "Tw|eet Fire+Water=Steam",
         link},
        {"too few words for a tweet", "twitter", reaction({"Fire"}, {"Steam"}), "", ""},
        {"no share text", "other", reaction({"Fire", "Water"}, {"Steam"}), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShareInfo info;
        const bool made = SocialManager::reactionShare(c.network, c.reaction, info);
        EXPECT_EQ(made, !c.message.empty());
        if (!made)
            continue;
        EXPECT_EQ(info.message, c.message);
        EXPECT_EQ(info.link, c.link);
        EXPECT_EQ(info.network, c.network);
        EXPECT_EQ(info.action, "share");
    }

    // One result: one of the four single-result templates, each reachable.
    std::set<std::string> seen;
    // A fixed seed makes std::rand repeat the same sequence on each run. With four equally likely
    // templates, 64 draws would miss one about 4 times in 100 million.
    std::srand(7);
    for (int i = 0; i < 64; ++i) {
        ShareInfo info;
        ASSERT_TRUE(SocialManager::reactionShare("facebook", reaction({"Fire", "Water"}, {"Steam"}), info));
        seen.insert(info.message);
    }
    // Comparing whole sets proves both that all four templates turn up and that SOCIAL_TEMPLATE_4
    // never does for a single result.
    EXPECT_EQ(seen, (std::set<std::string>{"T0 Ann Fire+Water=Steam", "T1 Ann Fire+Water=Steam",
                                           "T2 Ann Fire+Water=Steam", "T3 Ann Fire+Water=Steam"}));
}

TEST_F(SocialTexts, WordsAreNeverReadAsPlaceholdersOrFormats)
{
    useTexts(text("SOCIAL_TEMPLATE_4", "%s: {1} {2} {3}") + text("SOCIAL_USERNAME_DUMMY", "Ann"));
    ShareInfo info;
    // These names have no text of their own and are used as they stand. "100%s" sorts before
    // "a{1}b", so it becomes {1}. If filled text were scanned again, the {1} inside the second
    // word would be replaced too.
    ASSERT_TRUE(SocialManager::reactionShare("facebook", reaction({"a{1}b", "100%s"}, {"x{2}", "y"}), info));
    EXPECT_EQ(info.message, "Ann: 100%s a{1}b x{2}, y");
    // Each {1} becomes the literal value "{1}" and is not expanded again, {4} has no value and
    // stays, and {2} becomes w.
    EXPECT_EQ(SocialManager::fillPlaceholders("{1}{1}{4}{2}", {"{1}", "w"}), "{1}{1}{4}w");
}

TEST_F(SocialTexts, LongMessagesEndOnACharacterBoundary)
{
    std::string cyrillic;
    for (int i = 0; i < 300; ++i)
        cyrillic += "\xD0\x96";  // two bytes each, 600 bytes
    // 510 falls between two letters and is kept in full; 511 would split the 256th letter, so the
    // cut moves back to 510.
    for (size_t limit : {510u, 511u}) {
        const std::string cut = SocialManager::cutAtCharacter(cyrillic, limit);
        EXPECT_EQ(cut.size(), 510u);
        EXPECT_EQ(cyrillic.compare(0, cut.size(), cut), 0);
    }
    // "b" sorts before the Cyrillic bytes, so {2} is the long word. The two results are there to
    // select template 4. The leading x shifts the letters by one byte: 1 + 255 * 2 = 511, and one
    // more letter would end at 513.
    useTexts(text("SOCIAL_TEMPLATE_4", "x{2}") + text("SOCIAL_USERNAME_DUMMY", "Ann"));
    ShareInfo info;
    ASSERT_TRUE(SocialManager::reactionShare("facebook", reaction({cyrillic, "b"}, {"c", "d"}), info));
    EXPECT_EQ(info.message.size(), 511u) << "x, then 255 whole letters";
}

TEST_F(SocialTexts, OpenGraphAndPictureAddresses)
{
    useTexts(std::string());
    // The Open Graph id keeps its capital letter, while the picture address below lowers the case
    // and turns the space into an underscore.
    Json element(SocialManager::openGraphJson("zemble-orin:discover_elements", "element", "element", "White_russian"));
    EXPECT_EQ(element.get("action").asString(), "zemble-orin:discover_elements");
    EXPECT_EQ(element.get("params").get("element").asString(),
              "https://opengraph.zemble-orin.example/release/assets/open_graph.php?type=element&id=White_russian");
    EXPECT_EQ(SocialManager::elementPictureUrl("White russian"),
              "https://pictures.zemble-orin.example/zo/elements/en/white_russian.png");
    EXPECT_EQ(SocialManager::pickShareElement(reaction({"a", "b"}, {})), "");
    LogicReactionInfo marked = reaction({"a", "b"}, {"c", "d"});
    // With nothing marked the first result is picked; marking "d" then makes it win over "c".
    // Without results the answer is an empty name.
    EXPECT_EQ(SocialManager::pickShareElement(marked), "c");
    marked.getResults().setMarked("d", true);
    EXPECT_EQ(SocialManager::pickShareElement(marked), "d");
}

} // namespace
