/*
 * Drives PlanetMissionMng through counted reactions and prepared save files, and checks how
 * missions are created, completed, timed out, saved and reloaded. A test builds a PlanetWorld
 * first and then asks for the manager, which reads its save when first used in that world. Tests
 * that start from a save therefore write the file before calling instance(). Results are read from
 * the manager and from the text of the save, because memory may run ahead of the file.
 */
#include "PlanetTestSupport.h"

#include "application/ZembleOrinGame.h"
#include "core/ConfigKeys.h"
#include "core/IReload.h"
#include "core/XmlUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using planettest::kNow;
using planettest::PlanetWorld;

namespace {

std::vector<int64_t> numbersOf(const PlanetMissionMng& missions)
{
    std::vector<int64_t> numbers;
    for (const auto& mission : missions.getMissions())
        numbers.push_back(mission->getReactionNumber());
    return numbers;
}

// Written in the exact form that save() produces, tabs and last newline included, because two
// tests compare the saved file with it as a whole string. Only Stone is complete, and the end time
// of Rust is above 2147483647, the largest signed 32-bit value.
const char* const kFourMissions = R"(<Planet>
	<Mission reactionCount="30" missionCreatedNumber="29" enabled="1" missionCount="4">
		<Mission id="Stone" complete="1" reaction_number="1">
			<LastShowTime>0</LastShowTime>
			<EndTime>0</EndTime>
		</Mission>
		<Mission id="Metal" complete="0" reaction_number="6">
			<LastShowTime>1767225000</LastShowTime>
			<EndTime>0</EndTime>
		</Mission>
		<Mission id="Rust" complete="0" reaction_number="12">
			<LastShowTime>0</LastShowTime>
			<EndTime>4102444800</EndTime>
		</Mission>
		<Mission id="Geyser" complete="0" reaction_number="18">
			<LastShowTime>0</LastShowTime>
			<EndTime>0</EndTime>
		</Mission>
	</Mission>
</Planet>
)";

} // namespace

// The second reaction creates the first mission and the seventh the next. The stored number is one
// less than the reaction count, so 2 gives 1 and 7 gives 6.
TEST(PlanetMissions, CountedReactionsCreateAMissionEverySixSteps)
{
    PlanetWorld world;
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    const std::string path = world.documentsFile(PlanetMissionMng::kSaveFile);

    missions.onReaction();
    EXPECT_TRUE(missions.getMissions().empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    missions.onReaction();
    ASSERT_EQ(numbersOf(missions), (std::vector<int64_t>{1}));
    EXPECT_NE(world.readDocument(PlanetMissionMng::kSaveFile)
                  .find("<Mission reactionCount=\"2\" missionCreatedNumber=\"1\" enabled=\"0\" missionCount=\"0\">"),
              std::string::npos);
    // Reactions 3 to 6 create nothing and must leave the file alone, so the higher count is held
    // in memory only.
    const std::string afterFirst = world.readDocument(PlanetMissionMng::kSaveFile);
    for (int i = 3; i <= 6; ++i)
        missions.onReaction();
    EXPECT_EQ(world.readDocument(PlanetMissionMng::kSaveFile), afterFirst);

    missions.onReaction();
    const std::string afterSecond = world.readDocument(PlanetMissionMng::kSaveFile);
    // Twelve more reactions pass the steps at 13 and 19. The created number moves on to 18
    // although no target is left, and the file still stays as it was after reaction 7.
    for (int i = 8; i <= 19; ++i)
        missions.onReaction();
    // Only Stone and Metal are in reach: no third target.
    EXPECT_EQ(numbersOf(missions), (std::vector<int64_t>{1, 6}));
    EXPECT_NE(missions.getMissions()[0]->getTarget(), missions.getMissions()[1]->getTarget());
    EXPECT_EQ(missions.getReactionCount(), 19);
    EXPECT_EQ(missions.getMissionCreatedNumber(), 18);
    // Not the length of the list: it is 0 with one mission and 1 with two.
    EXPECT_EQ(missions.getMissionCount(), 1);
    EXPECT_EQ(world.readDocument(PlanetMissionMng::kSaveFile), afterSecond);
    EXPECT_NE(afterSecond.find("reactionCount=\"7\" missionCreatedNumber=\"6\""), std::string::npos);
}

// Stone and Metal are both opened, so the test holds whichever of them was picked as the target.
// The completion is checked after a further reaction, not right after open().
TEST(PlanetMissions, OpeningTheTargetCompletesTheMission)
{
    PlanetWorld world;
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    missions.onReaction();
    missions.onReaction();
    ASSERT_EQ(missions.getMissions().size(), 1u);
    const std::string target = missions.getMissions()[0]->getTarget();
    EXPECT_EQ(missions.findCompletedMission(), nullptr);
    EXPECT_EQ(missions.countNewMissions(), 1);
    world.open("main_game_1", {"Lava", "Stone", "Metal"});
    missions.onReaction();
    ASSERT_NE(missions.findCompletedMission(), nullptr);
    EXPECT_EQ(missions.findCompletedMission()->getTarget(), target);
    EXPECT_EQ(missions.countNewMissions(), 0);
    EXPECT_NE(world.readDocument(PlanetMissionMng::kSaveFile).find("id=\"" + target + "\" complete=\"1\""),
              std::string::npos);
}

// Seven reactions at one clock time give two missions, one of them timed. It is still listed one
// second before its end time and is removed once the clock equals it.
TEST(PlanetMissions, TimedMissionsEndAfterTheirTime)
{
    PlanetWorld world;
    world.config().setBool(cfgkey::planet_miss_timer_enable, true);
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    for (int i = 0; i < 7; ++i)
        missions.onReaction();
    ASSERT_EQ(missions.getMissions().size(), 2u);
    // Timed and untimed alternate.
    const PlanetMission* timed = missions.getMissions()[0]->isTimed() ? missions.getMissions()[0].get()
                                                                      : missions.getMissions()[1].get();
    const PlanetMission* untimed = missions.getMissions()[0]->isTimed() ? missions.getMissions()[1].get()
                                                                        : missions.getMissions()[0].get();
    ASSERT_TRUE(timed->isTimed());
    ASSERT_FALSE(untimed->isTimed());
    EXPECT_EQ(timed->getEndTime(), kNow + 300);
    // Copied because the reactions below remove a mission, so the later check does not go through
    // the older pointers.
    const std::string untimedTarget = untimed->getTarget();
    EXPECT_NE(world.readDocument(PlanetMissionMng::kSaveFile).find("<EndTime>" + std::to_string(kNow + 300)),
              std::string::npos);

    world.app().setCurrentTime(kNow + 299);
    missions.onReaction();
    EXPECT_EQ(missions.getMissions().size(), 2u);
    world.app().setCurrentTime(kNow + 300);
    missions.onReaction();
    ASSERT_EQ(missions.getMissions().size(), 1u);
    EXPECT_EQ(missions.getMissions()[0]->getTarget(), untimedTarget);
    EXPECT_EQ(world.readDocument(PlanetMissionMng::kSaveFile).find("<EndTime>" + std::to_string(kNow + 300)),
              std::string::npos);
}

TEST(PlanetMissions, NoCreationAfterAResetOrWithFourListed)
{
    {
        PlanetWorld world;
        world.config().setUInt("main_game_1_reset_count", 1);
        PlanetMissionMng& missions = PlanetMissionMng::instance();
        // A target can still be added by hand after a reset. Fourteen reactions would otherwise
        // pass the creation steps at 2, 7 and 13.
        missions.addMission("Stone");
        for (int i = 0; i < 14; ++i)
            missions.onReaction();
        EXPECT_EQ(missions.getMissions().size(), 1u);
        EXPECT_FALSE(missions.canCreateMission());
    }
    {
        // One completed but not collected, three incomplete.
        PlanetWorld world;
        world.writeDocument(PlanetMissionMng::kSaveFile, kFourMissions);
        PlanetMissionMng& missions = PlanetMissionMng::instance();
        EXPECT_EQ(missions.countIncompleteMissions(), 3);
        // The count goes from 30 to 42, which is 13 past the last creation at 29 and so more than
        // two steps of six, yet the list stays at four.
        for (int i = 0; i < 12; ++i)
            missions.onReaction();
        EXPECT_EQ(missions.getMissions().size(), 4u);
    }
}

TEST(PlanetMissions, SaveFileRoundTrips)
{
    PlanetWorld world;
    world.writeDocument(PlanetMissionMng::kSaveFile, kFourMissions);
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    ASSERT_EQ(missions.getMissions().size(), 4u);
    EXPECT_EQ(missions.getReactionCount(), 30);
    EXPECT_EQ(missions.getMissionCreatedNumber(), 29);
    EXPECT_EQ(missions.getMissionCount(), 4);
    EXPECT_TRUE(missions.isEnabled());
    // An end time beyond 2038 stays whole.
    EXPECT_EQ(missions.findMission("Rust")->getEndTime(), 4102444800);
    EXPECT_EQ(missions.findMission("Metal")->getLastShowTime(), 1767225000);
    // The pack name is built from the target and the reaction number, and loading also registers
    // the pack with the goods.
    EXPECT_EQ(missions.findMission("Geyser")->getRewardPackName(), "p_bonus_Geyser_18");
    ASSERT_NE(world.goods().getBonusPack("p_bonus_Geyser_18"), nullptr);
    missions.save();
    const std::string first = world.readDocument(PlanetMissionMng::kSaveFile);
    EXPECT_EQ(first, kFourMissions);
    // Clearing first means that the second save can hold only what load() read back, so a value
    // lost in reading would show up.
    missions.clear();
    missions.load();
    missions.save();
    EXPECT_EQ(world.readDocument(PlanetMissionMng::kSaveFile), first);
}

// Four entries give three missions, because the second Stone replaces the first. The numbers -5
// and 99999999999, the end time "soon" and the absent missionCreatedNumber all become 0, and the
// root element may have another name.
TEST(PlanetMissions, DamagedOrDoubledEntriesLoadSafely)
{
    PlanetWorld world;
    world.writeDocument(PlanetMissionMng::kSaveFile, R"(<Anything>
	<Mission reactionCount="9">
		<Mission id="Stone" reaction_number="6"/>
		<Mission id="Stone" complete="1" reaction_number="12"/>
		<Mission id="Metal" reaction_number="-5"/>
		<Mission id="Rust" reaction_number="99999999999"><EndTime>soon</EndTime></Mission>
	</Mission>
</Anything>)");
    // Taken before the first instance() call, because loading adds packs.
    const size_t packsBefore = world.goods().getBonusPacks().size();
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    ASSERT_EQ(missions.getMissions().size(), 3u);
    EXPECT_EQ(missions.getReactionCount(), 9);
    EXPECT_EQ(missions.getMissionCreatedNumber(), 0);
    EXPECT_TRUE(missions.findMission("Stone")->isComplete());
    EXPECT_EQ(missions.findMission("Stone")->getReactionNumber(), 12);
    for (const char* target : {"Metal", "Rust"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(missions.findMission(target)->getReactionNumber(), 0);
        EXPECT_EQ(missions.findMission(target)->getRewardPackName(), "");
    }
    EXPECT_EQ(missions.findMission("Rust")->getEndTime(), 0);
    // Stone's packs of 6 and 12; none for the others.
    EXPECT_EQ(world.goods().getBonusPacks().size(), packsBefore + 2);
}

TEST(PlanetMissions, ReloadAfterADownloadTakesWhatTheFileHolds)
{
    PlanetWorld world;
    ZembleOrinGame product;
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    world.writeDocument(PlanetMissionMng::kSaveFile, kFourMissions);
    missions.onReaction();
    missions.addMission("Lava");
    // Written again because the calls above may have saved. Memory now has Lava and the file does
    // not, so the checks below can tell which side won.
    world.writeDocument(PlanetMissionMng::kSaveFile, kFourMissions);
    IReload::reloadAll();
    PlanetMissionMng& after = PlanetMissionMng::instance();
    after.save();
    EXPECT_EQ(world.readDocument(PlanetMissionMng::kSaveFile), kFourMissions);
    EXPECT_EQ(after.findMission("Lava"), nullptr);
}

// A failed write loses neither the mission nor the need to save. Reaction 3 creates nothing and
// would normally leave the file alone, so a count of 3 in it comes from the retry.
TEST(PlanetMissions, AFailedWriteIsRetriedAtTheNextReaction)
{
    PlanetWorld world;
    PlanetMissionMng& missions = PlanetMissionMng::instance();
    missions.onReaction();
    world.env.device().failWrites = true;
    missions.onReaction();
    ASSERT_EQ(missions.getMissions().size(), 1u);
    world.env.device().failWrites = false;
    missions.onReaction();
    EXPECT_NE(world.readDocument(PlanetMissionMng::kSaveFile).find("reactionCount=\"3\""), std::string::npos);
}
