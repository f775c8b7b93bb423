/*
 * Drives a SoundManager over a fake factory that counts the sounds made and deleted and records
 * for each file how its sound was played and stopped. Tests write a small XML file into a
 * temporary folder, load it, play entries by name and compare the counters. Preloaded entries have
 * their sound as soon as load returns, while lazy ones are made by loader threads at their first
 * play. A test that needs a lazy sound therefore polls with waitFor or calls purge, which waits
 * for the loaders and then frees the lazy sounds.
 */
#include "AudioFakes.h"

#include "platform/audio/SoundManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using audiotest::FakeFactory;
using audiotest::FakeSound;

namespace {

// The library is built together with the fixture, before SetUp installs the fake factory, so the
// factory has to be in place by the time load is called. The factory member is a plain pointer
// kept for reading the counters.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = new FakeFactory;
        SoundFactory::setInstance(factory);
        Device::setInstance(new NullDevice);
    }
    void TearDown() override
    {
        // The library goes first, because its loaders and remaining sounds may still need the
        // factory and the device.
        library.reset();
        SoundFactory::setInstance(nullptr);
        Device::setInstance(nullptr);
    }

    // Writes "sounds.xml" with the given children and loads it.
    void load(const std::string& children)
    {
        xml = dir.write("sounds/sounds.xml", "<Sounds>" + children + "</Sounds>");
        library->load(xml);
    }
    std::string path(const std::string& file) { return dir.file("sounds/" + file); }

    // Waits until the loaders have made and played what they were asked to.
    bool waitFor(const std::function<bool()>& condition)
    {
        // Up to 500 tries with 2 ms between them, so it gives up after roughly one second. A false
        // result means the time ran out, and callers assert on it before they use the sound.
        for (int i = 0; i < 500; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    TempDir dir;
    std::string xml;
    FakeFactory* factory = nullptr;
    std::unique_ptr<SoundManager> library = std::make_unique<SoundManager>();
};

} // namespace

TEST_F(SoundManagerTest, PreloadAndLoopFollowTheirReadingRules)
{
    struct Case { const char* text; bool on; };
    // Of these texts only the empty one and those made of zeros leave preload off. The words are
    // not interpreted, so even "false" turns it on.
    const Case preload[] = {{"0", false}, {"", false}, {"00", false}, {"1", true}, {"2x", true},
                            {"true", true}, {"false", true}, {"yes", true}};
    // Loop is read differently from preload: here "true" leaves it off, while the numbers 1 and 2
    // turn it on.
    const Case loop[] = {{"true", false}, {"0", false}, {"", false}, {"2", true}, {"1", true}};
    std::string children;
    // The entries share the name "p" and so become variants of one sound. Putting the value in the
    // file name lets the counter for p_2x.wav, for instance, tell which entry was made.
    for (const Case& c : preload)
        children += std::string("<Sound name=\"p\" preload=\"") + c.text + "\">p_" + c.text + ".wav</Sound>";
    // Preloaded, so that a sound exists whose loop setting can be read without a play.
    for (const Case& c : loop)
        children += std::string("<Sound name=\"l\" preload=\"1\" loop=\"") + c.text + "\">l_" + c.text + ".wav</Sound>";
    children += "<Sound name=\"d\">default.wav</Sound>";
    load(children);

    for (const Case& c : preload)
        EXPECT_EQ(factory->made(path(std::string("p_") + c.text + ".wav")), c.on ? 1 : 0) << "preload=" << c.text;
    for (const Case& c : loop) {
        FakeSound* sound = factory->sound(path(std::string("l_") + c.text + ".wav"));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->getLoop(), c.on) << "loop=" << c.text;
    }
    // An entry without the preload attribute is lazy: loading the file makes no sound for it.
    EXPECT_EQ(factory->made(path("default.wav")), 0);
}

TEST_F(SoundManagerTest, EntriesResolveBesideTheFileAndMissingVoicesAreDropped)
{
    // Only these two files are written, so missing.wav and voice_gone.wav name files that do not
    // exist. Paths count from the folder of sounds.xml, which is how ../shared/up.wav leads to the
    // second one.
    dir.write("sounds/voice_here.wav", "x");
    dir.write("shared/up.wav", "x");
    load("<Sound name=\"up\" preload=\"1\" volume=\"0.25\">../shared/up.wav</Sound>"
         "<Sound name=\"missing\" preload=\"1\">missing.wav</Sound>"
         "<Sound preload=\"1\">nameless.wav</Sound>"
         "<Sound name=\"empty\" preload=\"1\"></Sound>"
         "<Voice name=\"v\" preload=\"1\">voice_here.wav</Voice>"
         "<Voice name=\"v\" preload=\"1\">voice_gone.wav</Voice>"
         "<Other name=\"o\" preload=\"1\">other.wav</Other>");

    FakeSound* up = factory->sound(dir.file("shared/up.wav"));
    ASSERT_TRUE(up);
    EXPECT_FLOAT_EQ(up->volume.load(), 0.25f);
    // A missing effect file is kept: its sound exists and plays nothing on the real mixer.
    EXPECT_TRUE(library->playSound("missing", false));
    EXPECT_FALSE(library->playSound("empty", false));
    EXPECT_EQ(factory->made(path("nameless.wav")), 0);
    EXPECT_EQ(factory->made(path("other.wav")), 0);
    EXPECT_EQ(library->getVoiceCount(), 1u);
    // The dropped voice's preloaded sound is not leaked.
    EXPECT_EQ(factory->deletedSounds.load(), 1);
}

TEST_F(SoundManagerTest, VariantsKeepFileOrderAndAreChosenEvenly)
{
    load("<Sound name=\"click\" preload=\"1\">a.wav</Sound>"
         "<Sound name=\"one\" preload=\"1\">only.wav</Sound>"
         "<Sound name=\"click\" preload=\"1\">b.wav</Sound>");
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        library->playSound("click", false);
        // Every other play asks for a loop, which gives the 500 looped starts out of 1000 expected
        // below.
        library->playSound("one", i % 2 == 0);
    }
    const int a = factory->sound(path("a.wav"))->starts;
    const int b = factory->sound(path("b.wav"))->starts;
    EXPECT_EQ(a + b, 1000);
    // An even choice gives about 500 starts for each file. The standard deviation over 1000 draws
    // is about 16, so a limit of 100 either way fails only on a real bias.
    EXPECT_GE(a, 400);
    EXPECT_LE(a, 600);
    EXPECT_EQ(factory->sound(path("only.wav"))->starts, 1000);
    EXPECT_EQ(factory->sound(path("only.wav"))->loopedStarts, 500);
    EXPECT_FALSE(library->playSound("unknown", false));
}

TEST_F(SoundManagerTest, FirstPlayOfALazyEntryLoadsAndPlaysOnceWithoutLoop)
{
    load("<Sound name=\"hint\" volume=\"0.5\" loop=\"1\">hint.wav</Sound>");
    // Null because there is no sound to play yet: a loader makes it and then plays it once. That
    // play is not looped, although the call asks for it, since the caller has no handle to stop it
    // with.
    EXPECT_EQ(library->playSound("hint", true), nullptr);
    // The sound is looked up before its play count is read, because the lookup gives null until
    // the loader has made it.
    ASSERT_TRUE(waitFor([&] { return factory->sound(path("hint.wav")) && factory->sound(path("hint.wav"))->plays == 1; }));
    FakeSound* sound = factory->sound(path("hint.wav"));
    EXPECT_EQ(sound->loopedStarts, 0);
    // The lazily made sound plays at its entry's volume, like a preloaded one.
    EXPECT_FLOAT_EQ(sound->volume.load(), 0.5f);

    // The sound is in place now, so this play returns a handle at once, honours the loop request
    // and makes no second sound.
    EXPECT_NE(library->playSound("hint", true), nullptr);
    EXPECT_EQ(sound->loopedStarts, 1);
    EXPECT_EQ(factory->made(path("hint.wav")), 1);
}

TEST_F(SoundManagerTest, TwoQuickPlaysOfAnUnloadedVariantMakeOneSound)
{
    load("<Sound name=\"hint\">hint.wav</Sound>");
    factory->hold();  // the first loader is still busy when the second play comes
    EXPECT_EQ(library->playSound("hint", false), nullptr);
    EXPECT_EQ(library->playSound("hint", false), nullptr);
    factory->release();
    library->purge();  // waits for both loaders, then frees the lazy sound again
    // One sound made and one deleted for two requests: the second request neither made a copy nor
    // left one behind.
    EXPECT_EQ(factory->made(path("hint.wav")), 1);
    EXPECT_EQ(factory->deletedSounds.load(), 1);
}

TEST_F(SoundManagerTest, SwitchesAreIndependentAndStopVoiceReachesEveryVariant)
{
    // The voice files must exist before load, or their entries would be dropped and there would be
    // no variants to stop.
    dir.write("sounds/v1.wav", "x");
    dir.write("sounds/v2.wav", "x");
    load("<Sound name=\"s\" preload=\"1\">s.wav</Sound>"
         "<Voice name=\"v\" preload=\"1\">v1.wav</Voice>"
         "<Voice name=\"v\" preload=\"1\">v2.wav</Voice>");

    library->setSoundsEnabled(false);
    EXPECT_EQ(library->playSound("s", false), nullptr);
    EXPECT_NE(library->playVoice("v", false), nullptr);
    library->setSoundsEnabled(true);
    library->setVoicesEnabled(false);
    EXPECT_NE(library->playSound("s", false), nullptr);
    EXPECT_EQ(library->playVoice("v", false), nullptr);
    library->stopVoice("v", nullptr);  // voices off: nothing
    EXPECT_EQ(factory->sound(path("v1.wav"))->stops + factory->sound(path("v2.wav"))->stops, 0);

    library->setVoicesEnabled(true);
    // A null handle stops the sound as a whole and is counted in stops. It is not recorded among
    // the stopped handles, which is why each list below holds a single entry.
    library->stopVoice("v", nullptr);
    EXPECT_EQ(factory->sound(path("v1.wav"))->stops, 1);
    EXPECT_EQ(factory->sound(path("v2.wav"))->stops, 1);
    // Not the address of a real object: the fake only records it. The library does not know which
    // variant a handle came from, so it passes it to both.
    void* handle = reinterpret_cast<void*>(0x1234);
    library->stopVoice("v", handle);
    EXPECT_EQ(factory->sound(path("v1.wav"))->stoppedHandles, std::vector<void*>{handle});
    EXPECT_EQ(factory->sound(path("v2.wav"))->stoppedHandles, std::vector<void*>{handle});
}

TEST_F(SoundManagerTest, PurgeFreesOnlyLazySoundsWhichLoadAgain)
{
    load("<Sound name=\"kept\" preload=\"1\">kept.wav</Sound>"
         "<Sound name=\"lazy\">lazy.wav</Sound>");
    library->playSound("lazy", false);
    library->purge();
    // No polling is needed, since purge has already waited for the loader.
    EXPECT_EQ(factory->made(path("lazy.wav")), 1);
    EXPECT_EQ(factory->deletedSounds.load(), 1);

    EXPECT_NE(library->playSound("kept", false), nullptr);
    // Null again, because purge returned this entry to its unloaded state and the play starts a
    // new load. The preloaded entry above kept its sound and answers with a handle.
    EXPECT_EQ(library->playSound("lazy", false), nullptr);
    library->purge();
    EXPECT_EQ(factory->made(path("lazy.wav")), 2);
    EXPECT_EQ(factory->made(path("kept.wav")), 1);
}

TEST_F(SoundManagerTest, StopAllStopsEverySoundThenPurges)
{
    dir.write("sounds/v.wav", "x");
    load("<Sound name=\"kept\" preload=\"1\">kept.wav</Sound>"
         "<Sound name=\"lazy\">lazy.wav</Sound>"
         "<Voice name=\"v\" preload=\"1\">v.wav</Voice>");
    library->playSound("lazy", false);
    library->purge();
    library->playSound("lazy", false);
    // The count covers the whole test: one lazy sound was made and freed by the purge above, and
    // the second is being made now.
    ASSERT_TRUE(waitFor([&] { return factory->made(path("lazy.wav")) == 2; }));
    // These two pointers can still be read after stopAll, because its purge frees only lazy sounds
    // and both of these are preloaded.
    FakeSound* kept = factory->sound(path("kept.wav"));
    FakeSound* voice = factory->sound(path("v.wav"));
    library->stopAll();
    EXPECT_EQ(kept->stops, 1);
    EXPECT_EQ(voice->stops, 1);
    EXPECT_EQ(factory->deletedSounds.load(), 2);  // both lazy sounds, the second after its stop
}

TEST_F(SoundManagerTest, MissingOrMalformedFileLeavesTheTablesEmpty)
{
    for (const char* text : {"", "<Sounds><Sound name=", "<Other><Sound name=\"a\" preload=\"1\">a.wav</Sound></Other>"}) {
        // Fills the tables anew in each round, so a null play of "old" shows that the failed load
        // cleared them.
        load("<Sound name=\"old\" preload=\"1\">old.wav</Sound>");
        library->load(dir.write("bad.xml", text));
        EXPECT_EQ(library->playSound("old", false), nullptr) << text;
        // The third text is well-formed XML under a different root element, so its entry "a" must
        // not be taken.
        EXPECT_EQ(library->playSound("a", false), nullptr) << text;
    }
    library->load(dir.file("absent.xml"));
    EXPECT_EQ(library->getVoiceCount(), 0u);
}
