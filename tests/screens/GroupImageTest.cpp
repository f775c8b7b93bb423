// The group button: badge, halo, caption, geometry and group changes.
#include "ScreensTestSupport.h"

#include "graphics/ScalingImage.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "screens/GroupImage.h"
#include "support/DrawRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Kind = DrawRecorder::Kind;

// The colour set before the halo picture was drawn, and the halo's
// destination; false when no halo was drawn.
bool findHalo(const DrawRecorder& recorder, float& alpha, ofRectangle& destination)
{
    // Stays at -1 if no colour was set before the halo, a value that no real alpha can match.
    float lastAlpha = -1.0f;
    for (const DrawRecorder::Op& op : recorder.ops()) {
        if (op.kind == Kind::Color)
            lastAlpha = op.values[3];
        if (op.kind == Kind::Image && op.text == GroupImage::kHaloImage) {
            // The outputs are written only when a halo is found, so callers give them starting
            // values.
            alpha = lastAlpha;
            destination = op.rect;
            return true;
        }
    }
    return false;
}

// A group button that counts its disappear hooks.
class CountingGroupImage : public GroupImage {
public:
    using GroupImage::GroupImage;
    void willDisappear() override
    {
        // Counts first, then runs the base hook, so the button still gives up what it holds as a
        // plain GroupImage would.
        ++disappearCount;
        GroupImage::willDisappear();
    }
    int disappearCount = 0;
};

// The 16 x 16 size matters to the placement test, where a badge in a 48 wide button must start at
// 48 - 16 = 32.
void addBadges(ScreensEnvironment& env)
{
    for (const char* name : {"interface/new1.png", "interface/new2.png", "interface/new3.png"})
        env.addPicture(name, 16, 16);
}

} // namespace

TEST(GroupImage, BadgeFollowsTheNewElementCount)
{
    // Declared before the buttons here and in the other tests, so the picture cache outlives them:
    // a button returns its badge's reference when it is destroyed.
    ScreensEnvironment env;
    addBadges(env);
    GroupImage button("Fire", "");
    EXPECT_EQ(button.getName(), "Fire");
    EXPECT_FALSE(button.isHoverEnabled());
    EXPECT_FALSE(button.isEffectsEnabled());

    // No current game: no badge.
    button.update(JTime());
    EXPECT_EQ(button.getBadgePath(), "");

    env.makeCurrentGame();
    Game& game = *env.application().getGameFlow()->getCurrentGame();
    ImageManager& cache = env.cache();
    // Taken before any badge is shown, so the checks below measure just the reference this button
    // adds and later gives back.
    const unsigned before = cache.getReferenceCount("interface/new3.png");
    struct Case {
        int64_t count;
        const char* path;
    };
    // Counts 1 and 2 have their own pictures and 5 shares the third. The zero case comes last, so
    // it also proves that the badge shown for 5 is released.
    for (const Case& c : {Case{1, "interface/new1.png"}, Case{2, "interface/new2.png"}, Case{5, "interface/new3.png"},
                          Case{0, ""}}) {
        // Clears the previous count so each case starts from nothing; zero is tested as a missing
        // entry, not as an entry holding 0.
        game.NewElementMng::remove("Fire");
        if (c.count != 0)
            game.NewElementMng::add("Fire", c.count);
        button.update(JTime());
        EXPECT_EQ(button.getBadgePath(), c.path) << c.count;
        EXPECT_EQ(button.getBadge().getImage() != nullptr, c.count != 0) << c.count;
        if (c.count == 5) {
            EXPECT_EQ(cache.getReferenceCount("interface/new3.png"), before + 1);
        }
    }
    EXPECT_EQ(cache.getReferenceCount("interface/new3.png"), before);
    EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 0u);

    // With the badge switched off the count is not followed.
    game.NewElementMng::add("Fire", 1);
    button.setShowBadge(false);
    button.update(JTime());
    EXPECT_EQ(button.getBadgePath(), "");

    // Deleting the button gives a held badge back.
    {
        GroupImage other("Fire", "other");
        other.update(JTime());
        // Exactly one reference, held by the second button: the first has its badge switched off
        // and holds none.
        EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 1u);
    }
    EXPECT_EQ(cache.getReferenceCount("interface/new1.png"), 0u);
}

TEST(GroupImage, HaloFadesInWithTheSize)
{
    ScreensEnvironment env;
    env.addPicture(GroupImage::kHaloImage, 64, 64);
    GroupImage button("Fire", "");
    button.setShowHalo(true);
    button.willAppear();
    button.didAppear();
    ASSERT_NE(button.getHaloImage(), nullptr);
    EXPECT_EQ(button.getHaloColor(), 0xFF336699u);

    struct Case {
        float fraction;
        int alphaByte; // -1: no halo drawn or fully transparent
    };
    // The fraction is taken of 48, the largest group size here. At 0.8 and below the halo is
    // transparent, at 0.9 it is half opaque (127 of 255), and above full size the alpha stops at
    // 255.
    for (const Case& c : {Case{0.9f, 127}, Case{0.8f, 0}, Case{1.2f, 255}, Case{0.5f, 0}}) {
        const float size = 48.0f * c.fraction;
        button.setFrame(ofRectangle(0, 0, size, size));
        // A new recorder for each case keeps findHalo from returning the halo of an earlier draw.
        DrawRecorder recorder;
        button.draw();
        float alpha = 0.0f;
        ofRectangle destination;
        // A transparent halo is still drawn, so it must be found in every case, including those
        // with alpha 0.
        ASSERT_TRUE(findHalo(recorder, alpha, destination)) << c.fraction;
        EXPECT_EQ(static_cast<int>(std::lround(alpha * 255.0f)), c.alphaByte) << c.fraction;
        EXPECT_NEAR(destination.width, 64.0f * c.fraction, 1e-3) << c.fraction;
        // The halo scales with the button and stays centred on it. At 1.2 the button is 57.6 wide
        // and the halo 76.8, so it starts at -9.6, outside the button's frame.
        EXPECT_NEAR(destination.x, (size - destination.width) / 2.0f, 1e-3) << c.fraction;
        EXPECT_EQ(recorder.ofKind(Kind::PushMatrix).size(), recorder.ofKind(Kind::PopMatrix).size());
    }
    // Four draws leave a single reference: the halo is held for as long as the button is shown,
    // not fetched for each draw.
    const unsigned held = env.cache().getReferenceCount(GroupImage::kHaloImage);
    EXPECT_EQ(held, 1u);
    button.willDisappear();
    button.didDisappear();
    EXPECT_EQ(button.getHaloImage(), nullptr);
    EXPECT_EQ(env.cache().getReferenceCount(GroupImage::kHaloImage), 0u);

    std::string dump;
    button.describe(dump);
    // The dump says halo=0 although the halo is still switched on, because the picture has been
    // given back; a dash stands for no badge.
    EXPECT_NE(dump.find(" group=Fire badge=- halo=0"), std::string::npos) << dump;
}

TEST(GroupImage, NoHaloInLandscapeOrWithoutGroupPictures)
{
    {
        ScreensEnvironment env;
        env.addPicture(GroupImage::kHaloImage, 64, 64);
        // Set before the button is made and shown. The halo picture is in the cache, so its
        // absence below comes from the orientation alone.
        env.setLandscape(true);
        GroupImage button("Fire", "");
        button.setShowHalo(true);
        button.willAppear();
        EXPECT_EQ(button.getHaloImage(), nullptr);
        DrawRecorder recorder;
        button.draw();
        float alpha = 0.0f;
        ofRectangle destination;
        EXPECT_FALSE(findHalo(recorder, alpha, destination));
        std::string dump;
        button.describe(dump);
        EXPECT_NE(dump.find("halo=0"), std::string::npos) << dump;
    }
    {
        // No "groups.xml": the largest group picture is 0 x 0.
        ScreensEnvironment env(false);
        env.addPicture(GroupImage::kHaloImage, 64, 64);
        GroupImage button("Fire", "");
        EXPECT_EQ(button.getFrame(), ofRectangle());
        button.setShowHalo(true);
        button.willAppear();
        // Gives the button a real size, so the missing halo is due to the 0 x 0 largest picture,
        // against which no size fraction can be formed.
        button.setFrame(ofRectangle(0, 0, 48, 48));
        DrawRecorder recorder;
        button.draw();
        float alpha = 0.0f;
        ofRectangle destination;
        EXPECT_FALSE(findHalo(recorder, alpha, destination));
        button.willDisappear();
        button.didDisappear();
    }
}

TEST(GroupImage, BadgeAndCaptionPlaces)
{
    ScreensEnvironment env;
    addBadges(env);
    env.makeCurrentGame();
    env.addFont("medium", 12);
    env.application().getGameFlow()->getCurrentGame()->NewElementMng::add("Fire", 1);

    // Made in code at the largest size, shown at twice that size.
    GroupImage button("Fire", "");
    button.setShowText(true);
    EXPECT_EQ(button.getFrame(), ofRectangle(0, 0, 48, 48));
    EXPECT_EQ(button.getXmlFrame(), ofRectangle(0, 0, 48, 48));
    button.willAppear();
    button.update(JTime());
    EXPECT_EQ(button.getBadge().getFrame(), ofRectangle(32, 0, 16, 16));
    EXPECT_EQ(button.getBadge().getParent(), &button);
    button.setFrame(ofRectangle(0, 0, 96, 96));
    // Asks for a new layout, which the next update carries out; the badge is placed there and not
    // while drawing.
    button.setLayoutDirty();
    button.update(JTime());
    // The badge scales with the button: 96 / 48 doubles it to 32, and it keeps to the top right
    // corner at 96 - 32 = 64.
    EXPECT_EQ(button.getBadge().getFrame(), ofRectangle(64, 0, 32, 32));
    EXPECT_EQ(GroupImage::computeCaptionRect(96, 96), ofRectangle(3, 61, 92, 16));
    // At size zero the caption's fixed offsets remain in its position, while its width and height
    // come to 0 and not below.
    EXPECT_EQ(GroupImage::computeCaptionRect(0, 0), ofRectangle(1, -3, 0, 0));
    EXPECT_EQ(button.getCaptionText(), "Fire");
    // The picture, then the caption; the badge is drawn as a child.
    DrawRecorder recorder;
    // render also draws the children, which draw alone would not show; the badge must come last to
    // lie on top of the picture and the caption.
    button.render();
    std::vector<std::string> names;
    for (const DrawRecorder::Op& op : recorder.ops()) {
        if (op.kind == Kind::Image || op.kind == Kind::String)
            names.push_back(op.kind == Kind::String ? "text" : op.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"groups/sheet.png", "text", "interface/new1.png"}));

    // From a layout without a size: the badge keeps its picture's size.
    env.writeLayout("groups_unit.xml",
                    R"(<Widget width="1024" height="768"><GroupImage name="g" group="Fire" show_halo="1"/></Widget>)");
    Widget root;
    root.loadXmlFile("groups_unit.xml");
    auto* loaded = dynamic_cast<GroupImage*>(root.findChild("g", false));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getGroupName(), "Fire");
    // The layout names only the halo switch, so the next two checks show the defaults: badge on,
    // caption off.
    EXPECT_TRUE(loaded->isHaloShown());
    EXPECT_TRUE(loaded->isBadgeShown());
    EXPECT_FALSE(loaded->isTextShown());
    // The hooks and the update are called on the root alone and must reach the loaded button
    // through it.
    root.willAppear();
    root.update(JTime());
    EXPECT_EQ(loaded->getFrame().width, 48.0f);
    EXPECT_EQ(loaded->getBadge().getFrame(), ofRectangle(32, 0, 16, 16));
    root.willDisappear();
    root.didDisappear();
    EXPECT_EQ(env.cache().getReferenceCount("interface/new1.png"), 1u); // the code-made button's
}

TEST(GroupImage, ChangingTheGroup)
{
    ScreensEnvironment env;
    addBadges(env);
    env.makeCurrentGame();
    env.addFont("group", 12);
    Game& game = *env.application().getGameFlow()->getCurrentGame();
    // Water gets a count and Fire none, so the badge must appear through the change of group
    // alone.
    game.NewElementMng::add("Water", 2);

    CountingGroupImage button("Fire", "");
    button.setShowText(true);
    button.setFrame(ofRectangle(0, 0, 96, 96));
    button.willAppear();
    button.didAppear();
    button.update(JTime());
    const ofRectangle fireRect = button.getImageRegion().getRect();
    EXPECT_EQ(button.getBadgePath(), "");
    EXPECT_EQ(button.getCaptionText(), "Fire");

    // Setting the name it already has does nothing, so a shown button does not give up its
    // pictures and fetch them again.
    button.setGroupName("Fire");
    EXPECT_EQ(button.disappearCount, 0);

    button.setGroupName("Water");
    // A real change runs willDisappear once, so what was held for the old group is let go before
    // the new group's pictures are used.
    EXPECT_EQ(button.disappearCount, 1);
    button.update(JTime());
    EXPECT_EQ(button.getGroupName(), "Water");
    EXPECT_NE(button.getImageRegion().getRect(), fireRect);
    EXPECT_EQ(button.getBadgePath(), "interface/new2.png");
    EXPECT_EQ(button.getCaptionText(), "Water");

    GroupImage copy("Fire", "copy");
    copy.setFrame(ofRectangle(0, 0, 30, 30));
    copy.setShowHalo(true);
    copy.setShowBadge(false);
    copy.setAlpha(0.5f);
    // Assigning takes over the group, the frame and the halo and badge switches, while the button
    // itself is still shown.
    button.assign(copy);
    EXPECT_EQ(button.getGroupName(), "Fire");
    EXPECT_EQ(button.getFrame(), ofRectangle(0, 0, 30, 30));
    EXPECT_TRUE(button.isHaloShown());
    EXPECT_FALSE(button.isBadgeShown());
    button.willDisappear();
    button.didDisappear();
    // The Water badge must be given back even though the assignment changed the group and switched
    // badges off in between.
    EXPECT_EQ(env.cache().getReferenceCount("interface/new2.png"), 0u);
}

TEST(GroupImage, MissingPicturesAreNotDrawnNorOwed)
{
    // No badge and no halo pictures in the cache, and a group without a picture.
    ScreensEnvironment env;
    env.makeCurrentGame();
    env.application().getGameFlow()->getCurrentGame()->NewElementMng::add("Nobody", 1);
    GroupImage button("Nobody", "");
    button.setShowHalo(true);
    button.setFrame(ofRectangle(0, 0, 48, 48));
    button.willAppear();
    button.update(JTime());
    // The path follows the count even when the picture cannot be found; only the image stays null,
    // so a path does not prove there is a badge to draw.
    EXPECT_EQ(button.getBadgePath(), "interface/new1.png");
    EXPECT_EQ(button.getBadge().getImage(), nullptr);
    EXPECT_EQ(button.getHaloImage(), nullptr);
    DrawRecorder recorder;
    button.render();
    EXPECT_TRUE(recorder.ofKind(Kind::Image).empty());
    button.willDisappear();
    button.didDisappear();
    // A failed fetch leaves no reference behind, and disappearing must not try to return one that
    // was never taken.
    EXPECT_EQ(env.cache().getReferenceCount("interface/new1.png"), 0u);
}
