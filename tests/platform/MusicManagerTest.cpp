/*
 * Drives the music manager with fake tracks and a hand-fed clock, so fades, pauses and playlist
 * order are checked without audio or real time. Each test writes a small XML file, loads it, then
 * selects lists or single tracks and calls update with fixed steps. Much of what is requested
 * takes effect only in update: fades move there, pauses are carried out there, and the next item
 * is chosen there. The fakes count plays, pauses and stops and can be told that their track has
 * ended.
 */
#include "AudioFakes.h"

#include "platform/audio/MusicManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using audiotest::FakeFactory;
using audiotest::FakeMusic;

namespace {

// A tenth of the usual 0.5 s crossfade, so one update moves a level by 0.1.
const JTime kFrame = JTime::fromMilliseconds(50);

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any file is loaded, so the tracks the manager makes are fakes; the
        // pointer is kept to reach them.
        factory = new FakeFactory;
        SoundFactory::setInstance(factory);
        // The device decides whether two lists may overlap, and that is taken into account by the
        // time the crossfade is read after loading.
        Device::setInstance(new audiotest::OverlappingDevice);
    }
    void TearDown() override
    {
        // The manager goes first, while the factory and the device it worked with are still in
        // place.
        manager.reset();
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    void load(const std::string& body, const std::string& crossfade = "0.5")
    {
        // The first track has half volume, which shows that a track's own volume is multiplied by
        // the level of its list.
        const std::string tracks = "<Music name=\"ta\" volume=\"0.5\">a.ogg</Music>"
                                   "<Music name=\"tb\">b.ogg</Music>"
                                   "<Music name=\"tc\">c.ogg</Music>";
        manager->load(dir.write("sounds/music.xml", "<Musics>" + tracks + "<PlayLists crossfade=\"" + crossfade +
                                                        "\">" + body + "</PlayLists></Musics>"));
        manager->setMusicEnabled(true);
    }
    // File names in the XML are relative to the folder it lies in, so the fakes are found under
    // sounds/.
    FakeMusic& track(const std::string& file) { return *factory->music(dir.file("sounds/" + file)); }
    const MusicManager::PlayList& list(const std::string& id) { return *manager->getPlayList(id); }

    TempDir dir;
    FakeFactory* factory = nullptr;
    std::unique_ptr<MusicManager> manager = std::make_unique<MusicManager>();
};

const char* const kTwoLists = "<List id=\"a\"><Item name=\"ta\"/></List><List id=\"b\"><Item name=\"tb\"/></List>";

} // namespace

TEST_F(MusicManagerTest, CrossfadeMovesBothLevelsLinearlyThenPausesTheOldList)
{
    load(kTwoLists);
    manager->playPlayList("a");
    EXPECT_EQ(manager->getPlayListId(), "a");
    EXPECT_FLOAT_EQ(list("a").getLevel(), 1.0f);
    EXPECT_TRUE(track("a.ogg").playing);

    manager->playPlayList("b");
    EXPECT_EQ(manager->getPlayListId(), "b");
    // Ten steps of 50 ms cover the 0.5 s fade. At step 3 the old list is at 0.7 and the new one at
    // 0.3, so a.ogg plays at 0.5 * 0.7 = 0.35.
    for (int step = 1; step <= 10; ++step) {
        manager->update(kFrame);
        EXPECT_NEAR(list("a").getLevel(), 1.0f - 0.1f * step, 0.01f) << step;
        EXPECT_NEAR(list("b").getLevel(), 0.1f * step, 0.01f) << step;
        EXPECT_NEAR(track("a.ogg").playbackVolume, 0.5f * list("a").getLevel(), 0.001f);
        EXPECT_NEAR(track("b.ogg").playbackVolume, list("b").getLevel(), 0.001f);
    }
    // One more update is sure to pass the end of the fade, whatever rounding the ten steps left
    // behind.
    manager->update(kFrame);
    EXPECT_FALSE(list("a").isActive());
    // The old track is paused and not stopped, so its list can go on later from the same place.
    EXPECT_EQ(track("a.ogg").pauses, 1);
    EXPECT_FALSE(track("a.ogg").playing);
    EXPECT_TRUE(track("b.ogg").playing);
    EXPECT_FLOAT_EQ(list("b").getLevel(), 1.0f);
    EXPECT_EQ(list("b").getFade(), MusicManager::PlayList::FadeNone);
}

TEST_F(MusicManagerTest, ZeroCrossfadeSwitchesInsidePlayPlayList)
{
    load(kTwoLists, "0");
    manager->playPlayList("a");
    manager->playPlayList("b");
    // No update has run, so the whole switch was made inside the call.
    EXPECT_FLOAT_EQ(list("b").getLevel(), 1.0f);
    EXPECT_FALSE(list("a").isActive());
    EXPECT_EQ(track("a.ogg").pauses, 1);
}

TEST_F(MusicManagerTest, PlayingTheCurrentListAgainDoesNothing)
{
    load(kTwoLists);
    manager->playPlayList("a");
    manager->playPlayList("a");
    // An unknown id must not disturb the list that is playing.
    manager->playPlayList("unknown");
    EXPECT_EQ(manager->getPlayListId(), "a");
    EXPECT_EQ(track("a.ogg").plays, 1);
    EXPECT_EQ(list("a").getFade(), MusicManager::PlayList::FadeNone);
}

TEST_F(MusicManagerTest, AppSwitchPausesOnTheNextUpdateAndResumesTheSameItem)
{
    load("<List id=\"m\"><Item name=\"ta\"/><Item name=\"tb\"/></List>");
    manager->playPlayList("m");
    // The track's end alone does not start the next one; the update that follows moves the list to
    // its second item.
    track("a.ogg").end();
    manager->update(kFrame);
    ASSERT_TRUE(track("b.ogg").playing);

    manager->setMusicEnabled(false);
    // Disabling music only records the wish; the pause comes with the next update.
    EXPECT_TRUE(track("b.ogg").playing);
    manager->update(kFrame);
    EXPECT_FALSE(track("b.ogg").playing);
    EXPECT_EQ(track("b.ogg").pauses, 1);
    manager->setMusicEnabled(true);
    manager->update(kFrame);
    EXPECT_TRUE(track("b.ogg").playing);
    // The list resumes at index 1, the item it was paused on, and does not start over.
    EXPECT_EQ(list("m").getCurrent(), 1u);
}

TEST_F(MusicManagerTest, FocusLossDuringACrossfadePausesBothLists)
{
    load(kTwoLists);
    manager->playPlayList("a");
    manager->playPlayList("b");
    manager->update(kFrame);
    manager->setMusicEnabled(false);
    // No single track was chosen, so the name is empty and the call must leave both lists as they
    // are.
    manager->stopTrack(manager->getTrackName());
    // A step of no length shows that pausing does not depend on time passing.
    manager->update(JTime::zero);
    EXPECT_FALSE(track("a.ogg").playing);
    EXPECT_FALSE(track("b.ogg").playing);

    manager->setMusicEnabled(true);
    // One step of the fade was done before the pause, leaving 450 ms; twelve steps give 600 ms.
    for (int i = 0; i < 12; ++i)
        manager->update(kFrame);
    EXPECT_FALSE(track("a.ogg").playing);
    EXPECT_TRUE(track("b.ogg").playing);
    EXPECT_FLOAT_EQ(list("b").getLevel(), 1.0f);
}

TEST_F(MusicManagerTest, SingleTrackPausesTheListUntilItEnds)
{
    load(kTwoLists);
    manager->playPlayList("a");
    ASSERT_TRUE(manager->playTrack("tc"));
    EXPECT_EQ(manager->getTrackName(), "tc");
    EXPECT_TRUE(manager->isTrackPlaying());
    EXPECT_FALSE(track("a.ogg").playing);
    // An update while the single track plays must not bring the list back.
    manager->update(kFrame);
    EXPECT_FALSE(track("a.ogg").playing);

    track("c.ogg").end();
    // The name is cleared as soon as the track ends, but the list waits for the next update.
    EXPECT_EQ(manager->getTrackName(), "");
    manager->update(kFrame);
    EXPECT_TRUE(track("a.ogg").playing);

    EXPECT_FALSE(manager->playTrack("unknown"));
    // With this switch off, even a known track is refused, and its play count stays at 1.
    manager->setSwitch("offerwall", false);
    EXPECT_FALSE(manager->playTrack("tc"));
    EXPECT_EQ(track("c.ogg").plays, 1);
}

TEST_F(MusicManagerTest, StopTrackNeedsTheSelectedName)
{
    load(kTwoLists);
    ASSERT_TRUE(manager->playTrack("tc"));
    // A name other than the selected one is ignored, so a caller cannot stop a track it did not
    // choose.
    manager->stopTrack("ta");
    EXPECT_TRUE(manager->isSingleTrackMode());
    manager->stopTrack("tc");
    EXPECT_FALSE(manager->isSingleTrackMode());
    EXPECT_EQ(track("c.ogg").stops, 1);
}

namespace {

// Ends the current track of the list `steps` times and records the item chosen each time.
std::vector<uint32_t> runList(MusicManager& manager, FakeFactory& factory, const TempDir& dir,
                              const std::string& id, int steps)
{
    const char* files[] = {"a.ogg", "b.ogg", "c.ogg"};
    std::vector<uint32_t> chosen;
    manager.playPlayList(id);
    for (int i = 0; i < steps; ++i) {
        const MusicManager::PlayList& list = *manager.getPlayList(id);
        // Recorded before the track is ended, so the first entry is the item the list began with.
        chosen.push_back(list.getCurrent());
        const std::string& name = list.getItems()[list.getCurrent()].name;
        // The second letter of the track name picks the file: for "tb" the index is 'b' - 'a' = 1,
        // which is b.ogg.
        factory.music(dir.file(std::string("sounds/") + files[name[1] - 'a']))->end();
        manager.update(kFrame);
    }
    return chosen;
}

} // namespace

TEST_F(MusicManagerTest, ShuffleNeverRepeatsAnItemAndKeepsRunsWithinTheirRange)
{
    // The last item's max is below its min (3): it plays exactly three times.
    load("<List id=\"s\" type=\"shuffle\"><Item name=\"ta\"/><Item name=\"tb\" min=\"2\" max=\"4\"/>"
         "<Item name=\"tc\" min=\"3\" max=\"1\"/></List>");
    // A fixed seed keeps the shuffled order the same from run to run.
    std::srand(11);
    const std::vector<uint32_t> chosen = runList(*manager, *factory, dir, "s", 1000);
    // The expected run lengths by item; the third has 3 for both because its minimum wins over its
    // smaller maximum.
    const int min[] = {1, 2, 3};
    const int max[] = {1, 4, 3};
    std::vector<int> seen(3, 0);
    size_t runStart = 0;
    // Goes one past the end so that the last run is closed too. For 0, 1, 1, 0 it finds runs of 1
    // and 2 and then a final run of 1, whose length is not checked.
    for (size_t i = 1; i <= chosen.size(); ++i) {
        if (i < chosen.size() && chosen[i] == chosen[runStart])
            continue;
        const uint32_t item = chosen[runStart];
        const int length = static_cast<int>(i - runStart);
        ++seen[item];
        if (i < chosen.size()) {  // the last run may still be going on
            EXPECT_GE(length, min[item]) << "run at " << runStart;
            EXPECT_LE(length, max[item]) << "run at " << runStart;
        }
        runStart = i;
    }
    // Each item must come up often, so a shuffle that neglects one of them fails.
    for (int count : seen)
        EXPECT_GT(count, 50);
}

TEST_F(MusicManagerTest, MaximumOneBelowMinimumDoesNotDivideByZero)
{
    // Here max - min + 1 is 1 - 2 + 1 = 0, which cannot serve as the divisor when a random run
    // length is drawn. The type is in capitals to show that its case does not matter.
    load("<List id=\"s\" type=\"SHUFFLE\"><Item name=\"ta\" min=\"2\" max=\"1\"/><Item name=\"tb\" min=\"2\" max=\"1\"/></List>");
    const std::vector<uint32_t> chosen = runList(*manager, *factory, dir, "s", 20);
    // Runs of exactly two make entries 0 and 1 equal, then 2 and 3, and so on through ten pairs.
    for (size_t i = 0; i + 1 < chosen.size(); i += 2)
        EXPECT_EQ(chosen[i], chosen[i + 1]) << i;
}

TEST_F(MusicManagerTest, InTurnListCyclesInFileOrder)
{
    // A type that is not shuffle plays in turn, and the run limits are ignored: the first item
    // plays once per round despite its minimum of 5.
    load("<List id=\"t\" type=\"other\"><Item name=\"tb\" min=\"5\" max=\"9\"/><Item name=\"ta\"/><Item name=\"tc\"/></List>");
    const std::vector<uint32_t> chosen = runList(*manager, *factory, dir, "t", 7);
    EXPECT_EQ(chosen, (std::vector<uint32_t>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(MusicManagerTest, FileRulesForTracksAndLists)
{
    manager->load(dir.write("sounds/music.xml",
        "<Musics>"
        "<Music name=\"empty\"></Music>"
        "<Music name=\"\">nameless.ogg</Music>"
        "<Music name=\"t\" volume=\"0.3\">first.ogg</Music>"
        "<Music name=\"t\" volume=\"0.4\">/shared/second.ogg</Music>"
        "<PlayLists>"
        "<List id=\"x\"><Item name=\"empty\"/><Item name=\"t\"/></List>"
        "<List id=\"x\"><Item name=\"t\"/><Item name=\"t\"/></List>"
        "<List id=\"\"><Item name=\"t\"/></List>"
        "<List id=\"none\"><Item name=\"unknown\"/></List>"
        "</PlayLists></Musics>"));
    EXPECT_FALSE(manager->hasTrack("empty"));
    EXPECT_TRUE(manager->hasTrack("t"));
    // The file names no crossfade, so the default of half a second applies.
    EXPECT_EQ(manager->getCrossfade(), JTime::fromSeconds(0.5));
    ASSERT_TRUE(manager->getPlayList("x"));
    // The first list with an id wins: it keeps one item, as "empty" has no file and is dropped,
    // while the second list would have had two.
    EXPECT_EQ(manager->getPlayList("x")->getItems().size(), 1u);
    EXPECT_EQ(manager->getPlayList("x")->getItems()[0].track->volume, 0.4f);
    // A list whose items are all unknown still exists, but has nothing in it.
    EXPECT_TRUE(manager->getPlayList("none")->getItems().empty());
    EXPECT_FALSE(manager->getPlayList(""));
    // A repeated track name replaces the earlier track; "/" names start at the data root.
    const std::string& path = manager->getPlayList("x")->getItems()[0].track->path;
    // The expected ending is 17 characters long.
    EXPECT_EQ(path.substr(path.size() - 17), "shared/second.ogg");
    EXPECT_EQ(path.find("sounds"), std::string::npos);
}

TEST_F(MusicManagerTest, WithoutOverlapTheCrossfadeIsHalvedAndTheNewListWaits)
{
    // Replaces the fixture's device before loading, because the crossfade is halved for a device
    // that cannot overlap music.
    Device::setInstance(new NullDevice);
    load(kTwoLists);
    EXPECT_EQ(manager->getCrossfade(), JTime::fromSeconds(0.25));
    manager->playPlayList("a");
    manager->playPlayList("b");
    // The request is held back: the old list stays current until it has faded out.
    EXPECT_EQ(manager->getPlayListId(), "a");
    for (int i = 0; i < 6; ++i)
        manager->update(kFrame);  // the old list fades out over 0.25 s
    EXPECT_EQ(manager->getPlayListId(), "a");
    // Six steps make 300 ms and end the 250 ms fade; the change of list comes with the seventh.
    manager->update(kFrame);
    EXPECT_EQ(manager->getPlayListId(), "b");
    EXPECT_FALSE(track("a.ogg").playing);
    EXPECT_TRUE(track("b.ogg").playing);
}

TEST_F(MusicManagerTest, MissingFileLeavesNothingToPlay)
{
    // A missing file is no fatal error; the manager stays usable and simply knows no tracks or
    // lists.
    manager->load(dir.file("absent.xml"));
    manager->setMusicEnabled(true);
    EXPECT_FALSE(manager->playTrack("ta"));
    manager->playPlayList("a");
    manager->update(kFrame);
    EXPECT_EQ(manager->getPlayListId(), "");
}
