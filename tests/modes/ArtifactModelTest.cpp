// The artifact model: definitions, availability, the new-artifact count and
// its log notification, submissions, opening, pictures, sharing and the
// state file.
#include "ArtifactTestSupport.h"

#include "core/Factory.h"
#include "core/IReload.h"
#include "core/XmlUtils.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using artifacttest::CountRecorder;
using artifacttest::World;
using Names = std::vector<std::string>;

// Between them the entries cover the reading rules: "a" has stray spaces, a blank item and a
// repeated element, "b" has no elements, and two entries have no usable id. "c" needs Lava, which
// SetUp leaves undiscovered, so it is the one that stays unavailable.
const char* const kABC =
    "<Artifact id=\"a\"><Name>NAME_A</Name><Elements> Fire , ,Fire,Water </Elements>"
    "<CloseImg>art/a_close.png</CloseImg><OpenImg>art/a_open.png</OpenImg><SortIndex>2</SortIndex></Artifact>"
    "<Artifact id=\"b\"><Name>NAME_B</Name></Artifact>"
    "<Artifact><Name>NO_ID</Name></Artifact>"
    "<Artifact id=\"\"><Name>EMPTY_ID</Name></Artifact>"
    "<Artifact id=\"c\"><Elements>Earth,Fire,Lava</Elements><CloseImg>art/c_close.png</CloseImg></Artifact>";

// The fixture prepares definitions and discovered elements but leaves building the manager to each
// test through world.make(). A test can therefore replace the definitions or write a state file
// first. With this setup "a" and "b" are available and "c" is not. The recorder collects the
// new-artifact counts, and take() returns those gathered since the last call.
class ArtifactModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.writeDefinitions(kABC);
        world.discover({"Earth", "Fire", "Water"});
    }

    World world;
    CountRecorder counts;
};

TEST_F(ArtifactModelTest, DefinitionsReadTheirElementsAndSkipAnArtifactWithoutId)
{
    // An empty id is no id: nothing could find such an artifact.
    ArtifactMng& manager = world.make();
    EXPECT_EQ(manager.getArtifactIds(), (Names{"a", "b", "c"}));
    // Names are trimmed and the blank item is dropped, but the second Fire stays, because a
    // submission has to supply each repeat.
    EXPECT_EQ(manager.findArtifact("a")->getElements(), (Names{"Fire", "Fire", "Water"}));
    EXPECT_TRUE(manager.findArtifact("b")->getElements().empty());
    EXPECT_EQ(manager.findArtifact("a")->getSortIndex(), 2);
    EXPECT_EQ(manager.findArtifact("a")->getName(), "NAME_A");
    EXPECT_EQ(manager.findArtifact(""), nullptr);
    EXPECT_EQ(manager.findArtifact("zz"), nullptr);
    EXPECT_EQ(ArtifactMng::instance(), &manager);

    // A second manager while one is the instance stays empty.
    ArtifactMng second;
    EXPECT_TRUE(second.getArtifactIds().empty());
    EXPECT_EQ(ArtifactMng::instance(), &manager);
    world.manager.reset();
    // The second manager is still alive here, yet it does not move up to be the instance when the
    // first one goes.
    EXPECT_EQ(ArtifactMng::instance(), nullptr);
}

TEST_F(ArtifactModelTest, SubmissionsMatchInAnyOrderWithRepeats)
{
    ArtifactMng& manager = world.make();
    struct Case {
        const char* id;
        Names names;
        bool matches;
    };
    // "a" needs Fire twice and Water once. Water, Water, Fire has the right length and the right
    // distinct names, so only a comparison that counts repeats turns it down. "b" has no elements
    // and must not match even an empty submission.
    const Case cases[] = {
        {"a", {"Water", "Fire", "Fire"}, true},
        {"a", {"Fire", "Water", "Fire"}, true},
        {"a", {"Water", "Water", "Fire"}, false},
        {"a", {"Fire", "Water"}, false},
        {"a", {"Fire", "Water", "Fire", "Fire"}, false},
        {"b", {}, false},
        {"b", {"Fire"}, false},
    };
    for (const Case& c : cases) {
        // The names are joined only to tell the cases apart in a failure message.
        std::string names;
        for (const std::string& name : c.names)
            names += name + " ";
        EXPECT_EQ(manager.findArtifact(c.id)->matchesElements(c.names), c.matches) << c.id << ": " << names;
    }
}

TEST_F(ArtifactModelTest, AvailabilityCountsNewArtifactsUntilTheyAreSeen)
{
    ArtifactMng& manager = world.make();
    manager.updateAvailability();
    // "a" and "b" are new, while "c" still lacks Lava, so a single count of 2 is sent.
    EXPECT_EQ(counts.take(), (std::vector<int64_t>{2}));
    EXPECT_TRUE(manager.findArtifact("a")->isAvailable());
    EXPECT_TRUE(manager.findArtifact("b")->isAvailable());
    EXPECT_FALSE(manager.findArtifact("c")->isAvailable());

    manager.markAllSeen();
    EXPECT_EQ(counts.take(), (std::vector<int64_t>{-1}));
    // Marking the artifacts as seen also writes the state file, with no separate save call.
    EXPECT_TRUE(std::filesystem::exists(world.statePath()));
    manager.updateAvailability();
    // The recomputation finds nothing new and sends no count at all, rather than a zero.
    EXPECT_TRUE(counts.take().empty());
    // Seen again with nothing new: still -1.
    manager.markAllSeen();
    EXPECT_EQ(counts.take(), (std::vector<int64_t>{-1}));

    // An opened artifact stays available whatever is discovered.
    ASSERT_TRUE(manager.findArtifact("a")->open());
    // With nothing discovered, "a" no longer meets its element requirement, so only its opened
    // flag can keep it available.
    world.discover({});
    manager.updateAvailability();
    EXPECT_TRUE(manager.findArtifact("a")->isAvailable());
}

TEST_F(ArtifactModelTest, OneLogNotificationAnnouncesNewArtifactsOnce)
{
    ArtifactMng& manager = world.make();
    manager.checkNotifications();
    // Two artifacts became available, but they share one notification.
    ASSERT_EQ(world.log->getNotifications().size(), 1u);
    const NotificationInfo& note = *world.log->getNotifications()[0];
    EXPECT_EQ(note.getMessageKey(), "ARTIFACT_NOTIF_MSG");
    EXPECT_EQ(note.getIcon(), "/artifacts_menu/lock_notif.png");
    EXPECT_EQ(note.getClickCmd(), "layout");
    EXPECT_EQ(note.getClickParam(), "ArtifactsMenu");
    EXPECT_EQ(note.getClickHandler(), "");
    EXPECT_TRUE(manager.findArtifact("a")->getNotificationCompl());
    EXPECT_TRUE(manager.findArtifact("b")->getNotificationCompl());
    EXPECT_FALSE(manager.findArtifact("c")->getNotificationCompl());
    // Posting to the log does not send the new-artifact count; that is left to updateAvailability
    // and markAllSeen.
    EXPECT_TRUE(counts.take().empty());

    manager.checkNotifications();
    // The flags set by the first call keep the same artifacts from being announced again.
    EXPECT_EQ(world.log->getNotifications().size(), 1u);

    // One more becomes available in the variant without the log: marked, not posted.
    world.device->variant = "Tessel";
    // Lava was the last element "c" needed, so this makes it newly available.
    world.discover({"Earth", "Fire", "Water", "Lava"});
    manager.checkNotifications();
    EXPECT_TRUE(manager.findArtifact("c")->getNotificationCompl());
    EXPECT_EQ(world.log->getNotifications().size(), 1u);
}

TEST_F(ArtifactModelTest, OnlyAnAvailableArtifactOpensAndShowsItsPicture)
{
    // The promo artifact borrows the pictures of "a". Both files exist, so a null image for it
    // comes from its being a promo and not from a missing file.
    world.writeDefinitions(std::string(kABC) + "<Artifact id=\"artifact_promo\"><CloseImg>art/a_close.png</CloseImg>"
                                               "<OpenImg>art/a_open.png</OpenImg><SortIndex>9</SortIndex></Artifact>");
    world.addPicture("art/a_close.png");
    world.addPicture("art/a_open.png");
    // The picture of "c" exists too, which leaves its unavailability as the reason for its null
    // image.
    world.addPicture("art/c_close.png");
    ArtifactMng& manager = world.make();
    manager.updateAvailability();
    Artifact& a = *manager.findArtifact("a");
    Artifact& c = *manager.findArtifact("c");
    Artifact& promo = *manager.findArtifact("artifact_promo");
    // The promo has no elements and counts as available, so availability alone does not decide
    // whether an artifact opens or shows a picture.
    EXPECT_TRUE(promo.isPromo() && promo.isAvailable());

    EXPECT_EQ(promo.getImage(), nullptr);
    EXPECT_EQ(c.getImage(), nullptr);
    ScalingImage* closed = a.getImage();
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed, world.images->getImage("art/a_close.png"));
    // The lookup in the comparison above took a reference of its own. It is given back here, or
    // the count checked below would be 2 instead of 1.
    world.images->releaseImage("art/a_close.png");

    EXPECT_FALSE(promo.open());
    EXPECT_FALSE(c.open());
    EXPECT_TRUE(a.open());
    // An artifact opens once; a second call reports false.
    EXPECT_FALSE(a.open());
    ScalingImage* opened = a.getImage();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, closed);
    a.getImage();
    a.getImage();
    // One reference per picture however often it is asked for, none once the manager goes.
    EXPECT_EQ(world.images->getReferenceCount("art/a_close.png"), 1u);
    EXPECT_EQ(world.images->getReferenceCount("art/a_open.png"), 1u);
    // "c" was asked for its image while unavailable, and that must not load the picture.
    EXPECT_EQ(world.images->getReferenceCount("art/c_close.png"), 0u);
    world.manager.reset();
    EXPECT_EQ(world.images->getReferenceCount("art/a_close.png"), 0u);
    EXPECT_EQ(world.images->getReferenceCount("art/a_open.png"), 0u);
}

// ---------------------------------------------------------------- sharing

std::vector<ShareInfo>& posted()
{
    // The list lives outside the handlers because the factory creates them and the test never
    // holds one. It outlasts each handler, so a test has to clear it before counting.
    static std::vector<ShareInfo> requests;
    return requests;
}

// Stands in for a real network: it stores the request and finishes at once, so a test can check
// the result as soon as share() returns.
class RecordingShareHandler : public SocialHandler {
public:
    void share() override
    {
        posted().push_back(getShareInfo());
        finish();
    }
};

TEST(ArtifactShareTest, TheNetworksEntryIsFormattedWithTheNameAndGameId)
{
    // Handlers are registered under the names passed to share(). Facebook gets none, because below
    // only its entry is used and never its network.
    IM_FACTORY_REGISTER("Twitter", RecordingShareHandler);
    IM_FACTORY_REGISTER("Mastodon", RecordingShareHandler);
    World world;
    world.device->shortId = "zo";
    world.services.texts = {{"NAME_A", "Amulet"}, {"TW_DESC", "I made %s!"}, {"FB_DESC", "Made %s"},
                            {"BAD_DESC", "%s %s %n"}};
    world.writeDefinitions(
        "<Artifact id=\"a\"><Name>NAME_A</Name><Share>"
        "<Twitter><Desc>TW_DESC</Desc><Pic>http://pics/%s/a.png</Pic><Link>http://l/tw</Link></Twitter>"
        "<Facebook><Desc>FB_DESC</Desc><Pic>http://pics/fb.png</Pic><Link>http://l/fb</Link></Facebook>"
        "<Other><Pic>no desc</Pic></Other></Share></Artifact>"
        "<Artifact id=\"b\"><Name>NAME_A</Name><Share><Twitter><Desc>BAD_DESC</Desc><Pic>%n%s%s</Pic></Twitter>"
        "</Share></Artifact>"
        "<Artifact id=\"c\"><Name>NAME_A</Name></Artifact>");
    ArtifactMng& manager = world.make();
    // The "Other" entry has no Desc and is dropped, leaving Twitter and Facebook.
    EXPECT_EQ(manager.findArtifact("a")->getShareData().size(), 2u);
    posted().clear();

    manager.findArtifact("a")->share("Twitter", nullptr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].network, "Twitter");
    EXPECT_EQ(posted()[0].message, "I made Amulet!");
    EXPECT_EQ(posted()[0].picture, "http://pics/zo/a.png");
    EXPECT_EQ(posted()[0].link, "http://l/tw");
    EXPECT_EQ(posted()[0].action, "share");

    // An unknown network takes the first entry (smallest key).
    manager.findArtifact("a")->share("Mastodon", nullptr);
    ASSERT_EQ(posted().size(), 2u);
    // The request still goes to the network that was asked for. Only the texts come from the
    // Facebook entry, whose key sorts before Twitter.
    EXPECT_EQ(posted()[1].network, "Mastodon");
    EXPECT_EQ(posted()[1].message, "Made Amulet");

    // Formats that do not fit their one argument are not run.
    manager.findArtifact("b")->share("Twitter", nullptr);
    ASSERT_EQ(posted().size(), 3u);
    // BAD_DESC holds three conversions for a single argument. Running it would read arguments that
    // were never passed, and %n would write to memory, so the text is sent unformatted.
    EXPECT_EQ(posted()[2].message, "%s %s %n");
    EXPECT_EQ(posted()[2].picture, "%n%s%s");

    manager.findArtifact("c")->share("Twitter", nullptr);
    // "c" has no share entries, so there is nothing to fall back on and no request is made.
    EXPECT_EQ(posted().size(), 3u);
}

// ---------------------------------------------------------------- state file

TEST_F(ArtifactModelTest, TheStateFileKeepsEveryFlagAndProperty)
{
    ArtifactMng& manager = world.make();
    // This call and the next two set the notification, opened and seen flags of "a", so the file
    // has a 1 to show for each.
    manager.checkNotifications();
    manager.findArtifact("a")->open();
    manager.markAllSeen();
    manager.set("submitAttempts", "37");
    manager.save();
    std::string first = world.readState();

    TiXmlDocument document;
    ASSERT_TRUE(xmlParseDocument(document, first));
    // The file is written without an XML declaration.
    EXPECT_EQ(first.find("<?xml"), std::string::npos);
    // This pins the exact layout: tab indentation and the order of the four flags.
    EXPECT_NE(first.find("\n\t<Artifact id=\"a\">\n\t\t<Opened>1</Opened>\n\t\t<Available>1</Available>\n"
                         "\t\t<OldAvailable>1</OldAvailable>\n\t\t<NotificationCompl>1</NotificationCompl>\n"),
              std::string::npos)
        << first;
    const TiXmlElement* root = document.RootElement();
    EXPECT_EQ(root->ValueStr(), "Artifacts");
    Names order;
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        order.push_back(child->ValueStr() + ":" + xmlAttrString(child, "id", ""));
    // Artifacts come in definition order, including the untouched "c", and the properties close
    // the file. Properties has no id, hence the bare colon.
    EXPECT_EQ(order, (Names{"Artifact:a", "Artifact:b", "Artifact:c", "Properties:"}));

    // A fresh manager reads it all back and writes the same bytes.
    ArtifactMng& again = world.make();
    EXPECT_TRUE(again.findArtifact("a")->isOpened());
    EXPECT_TRUE(again.findArtifact("b")->isOldAvailable());
    EXPECT_TRUE(again.findArtifact("b")->getNotificationCompl());
    EXPECT_FALSE(again.findArtifact("c")->isAvailable());
    EXPECT_EQ(again.getString("submitAttempts"), "37");
    again.save();
    // Comparing whole files would also catch a value that changes a little on each load and save.
    EXPECT_EQ(world.readState(), first);
}

TEST_F(ArtifactModelTest, StateEntriesThatDoNotFitAreSkipped)
{
    // The root is called Saved instead of Artifacts and is still accepted. Entries with an empty,
    // unknown or absent id are passed over without stopping those after them.
    world.writeState("<Saved><Artifact id=\"a\"><Opened>1</Opened></Artifact>"
                     "<Artifact id=\"\"><Opened>1</Opened></Artifact><Artifact id=\"zz\"><Opened>1</Opened></Artifact>"
                     "<Artifact><Opened>1</Opened></Artifact>"
                     "<Properties><Property key=\"k\">v</Property><Property key=\"\">x</Property>"
                     "<Property key=\"e\"/></Properties></Saved>");
    ArtifactMng& manager = world.make();
    EXPECT_TRUE(manager.findArtifact("a")->isOpened());
    // No "Available" child: false until the next recomputation.
    EXPECT_FALSE(manager.findArtifact("a")->isAvailable());
    EXPECT_FALSE(manager.findArtifact("b")->isOpened());
    // "b" has no entry in the file, so loading leaves its computed availability alone.
    EXPECT_TRUE(manager.findArtifact("b")->isAvailable());
    // The property with an empty key is dropped, while "e", which has a key but no text, is kept
    // with an empty value.
    EXPECT_EQ(manager.getProperties(), (std::map<std::string, std::string>{{"e", ""}, {"k", "v"}}));
    manager.updateAvailability();
    EXPECT_TRUE(manager.findArtifact("a")->isAvailable());
}

TEST_F(ArtifactModelTest, AMissingFileChangesNothingAndAnUnreadableOneIsKept)
{
    ArtifactMng& manager = world.make();
    manager.findArtifact("a")->open();
    manager.set("k", "v");
    manager.loadState();
    // A load that cleared the state before reading would lose both the opened flag and the
    // property.
    EXPECT_TRUE(manager.findArtifact("a")->isOpened());
    EXPECT_EQ(manager.getString("k"), "v");

    // The artifact and the root are never closed, so parsing fails after a complete Opened value.
    // That value must not be applied.
    const std::string broken = "<Artifacts><Artifact id=\"a\"><Opened>1</Opened>";
    world.writeState(broken);
    ArtifactMng& fresh = world.make();
    EXPECT_FALSE(fresh.findArtifact("a")->isOpened());
    // The unreadable content is kept byte for byte under a second name. The save below writes a
    // new state, and without this copy the old content would be gone.
    EXPECT_EQ(TempDir::read(world.statePath() + ".unreadable"), broken);
    fresh.save();
    EXPECT_EQ(TempDir::read(world.statePath() + ".unreadable"), broken);
}

TEST_F(ArtifactModelTest, AReloadReadsTheFileAgain)
{
    ArtifactMng& manager = world.make();
    // The file changes after the manager has read its state, so nothing shows until the reload.
    world.writeState("<Artifacts><Artifact id=\"b\"><Opened>1</Opened><Available>1</Available></Artifact>"
                     "<Properties><Property key=\"submitLastTime\">4102444800</Property></Properties></Artifacts>");
    EXPECT_FALSE(manager.findArtifact("b")->isOpened());
    // The manager is reached through the general reload call, not by calling loadState on it
    // directly.
    IReload::reloadAll();
    EXPECT_TRUE(manager.findArtifact("b")->isOpened());
    EXPECT_EQ(manager.getString("submitLastTime"), "4102444800");
}

} // namespace
