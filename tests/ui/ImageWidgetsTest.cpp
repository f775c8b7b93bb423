/*
 * Checks how the image widgets take pictures from the application's ImageManager, size and place
 * themselves by them, and give them back. Most tests put SizedImage pictures into that cache, load
 * widgets or make them in code, and then run willAppear(), didAppear(), willDisappear() and
 * didDisappear() in that order. Frames are compared while shown and again after the release, and
 * reference counts reveal a picture kept or released once too often. The fitting, flipping and
 * slicing arithmetic is tested through static functions, without a widget or a cache.
 */
#include "UiTestSupport.h"

#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/SizedImage.h"
#include "support/StdoutCapture.h"
#include "ui/BkgImage.h"
#include "ui/DynamicImage.h"
#include "ui/JImage.h"
#include "ui/JImageScale9.h"

#include <gtest/gtest.h>

#include "model/Game.h"
#include "model/GameFlow.h"

#include <filesystem>
#include <memory>

namespace {

// The cache takes ownership, so the raw pointer is fetched before the move. It serves to compare
// identity and is good while the cache keeps the picture. Adding a picture does not count as a
// reference to it.
ScalingImage* addPicture(ImageManager& cache, const std::string& name, float width, float height)
{
    auto image = std::make_unique<SizedImage>(width, height);
    ScalingImage* raw = image.get();
    cache.addImage(name, std::move(image));
    return raw;
}

template <class T = JImage>
T* child(Widget& root, const char* name)
{
    // A missing child, or one of another class, is reported with its name. EXPECT is used because
    // gtest's ASSERT macros need a function that returns void.
    T* found = dynamic_cast<T*>(root.findChild(name, false));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(JImage, SizesReferencesAndPaths)
{
    UiEnvironment env;
    ImageManager& cache = *env.application().getImageManager();
    ScalingImage* pic = addPicture(cache, "test/pic.png", 200, 100);
    addPicture(cache, "test/wide.png", 200, 100);
    addPicture(cache, "frame.png", 30, 30);

    Widget root;
    // The path is checked when the layout is loaded, so the capture surrounds the load and not the
    // appearance.
    StdoutCapture capture;
    root.loadXmlFile("test/images.xml");
    std::string log = capture.finish();
    EXPECT_NE(log.find("image ../../../etc/x.png leaves the data folder"), std::string::npos) << log;
    EXPECT_EQ(child(root, "outside")->getImageName(), "");
    EXPECT_EQ(child(root, "panel")->getImageName(), "frame.png");
    EXPECT_EQ(child(root, "tex_only")->getImageRegion().getRect(), ofRectangle());
    EXPECT_EQ(child(root, "fit")->getContentMode(), JImage::kContentAspectFit);
    EXPECT_EQ(child(root, "fill")->getContentMode(), JImage::kContentAspectFill);
    EXPECT_EQ(child(root, "lower")->getContentMode(), JImage::kContentStretch);
    EXPECT_TRUE(child(root, "fit")->getFlipX());

    // The count is taken after loading and before appearing, so the difference below is exactly
    // what the appearance took.
    unsigned before = cache.getReferenceCount("test/pic.png");
    root.willAppear();
    root.didAppear();
    EXPECT_EQ(child(root, "auto")->getFrame(), ofRectangle(0, 0, 200, 100));
    // The source rectangle decides the size here, 64 × 32 and not the full 200 × 100, while
    // "sized" keeps its own 50 × 60 whatever the picture measures.
    EXPECT_EQ(child(root, "rect")->getFrame(), ofRectangle(0, 0, 64, 32));
    EXPECT_EQ(child(root, "rect")->getImageRegion().getRect(), ofRectangle(0, 0, 64, 32));
    EXPECT_EQ(child(root, "sized")->getFrame(), ofRectangle(0, 0, 50, 60));
    EXPECT_EQ(child(root, "auto")->getImage(), pic);
    EXPECT_EQ(cache.getReferenceCount("test/pic.png"), before + 4); // auto, rect, sized, dynamic

    root.willDisappear();
    root.didDisappear();
    // The release gives back all four references, and the pointer is cleared with them so that it
    // cannot outlive the picture.
    EXPECT_EQ(cache.getReferenceCount("test/pic.png"), before);
    EXPECT_EQ(child(root, "auto")->getImage(), nullptr);
    // The size and the source rectangle survive the release.
    EXPECT_EQ(child(root, "rect")->getFrame(), ofRectangle(0, 0, 64, 32));
    EXPECT_EQ(child(root, "rect")->getImageRegion().getRect(), ofRectangle(0, 0, 64, 32));

    // A preloading step only queues.
    cache.holdLoader(true);
    // With the loader held the request stays in the queue, where it can be read. The unchanged
    // count shows that preloading takes no reference of its own.
    Widget::PreloadStack stack;
    child(root, "auto")->preloadStep(stack, true);
    EXPECT_EQ(cache.getPreloadRequests(), (std::vector<std::string>{"test/pic.png"}));
    EXPECT_EQ(cache.getReferenceCount("test/pic.png"), before);
}

TEST(JImage, PicturesSetByCodeAreTheCallers)
{
    UiEnvironment env;
    ImageManager& cache = *env.application().getImageManager();
    ScalingImage* pic = addPicture(cache, "p.png", 40, 20);
    // This call takes the one reference, and it belongs to the test. The widget must neither add
    // to it nor give it back during its showing, so the count is still 1 afterwards.
    ScalingImage* held = cache.getImage("p.png");
    JImage image;
    image.setAutoSize(true);
    image.setImage(held);
    EXPECT_EQ(image.getFrame(), ofRectangle(0, 0, 40, 20));
    image.willAppear();
    image.didAppear();
    image.willDisappear();
    image.didDisappear();
    EXPECT_EQ(image.getImage(), pic);
    EXPECT_EQ(cache.getReferenceCount("p.png"), 1u);
    // Clearing drops the picture but not the size it gave: the automatic size is not recomputed to
    // zero.
    image.clearImage();
    EXPECT_EQ(image.getFrame(), ofRectangle(0, 0, 40, 20));
    EXPECT_EQ(image.getImage(), nullptr);
}

TEST(JImage, ContentModesAndFlips)
{
    ofRectangle bounds(0, 0, 100, 100);
    ofRectangle source(0, 0, 200, 100);
    // Fit uses the smaller ratio, min(100 / 200, 100 / 100) = 0.5, which gives 100 × 50 and a
    // margin of 25 above and below. Fill uses the larger, 1, so the 200 wide picture hangs over by
    // 50 at each side.
    EXPECT_EQ(JImage::contentDestination(JImage::kContentAspectFit, bounds, bounds, source), ofRectangle(0, 25, 100, 50));
    EXPECT_EQ(JImage::contentDestination(JImage::kContentAspectFill, bounds, bounds, source),
              ofRectangle(-50, 0, 200, 100));
    EXPECT_EQ(JImage::contentDestination(JImage::kContentStretch, bounds, bounds, source), bounds);

    // A mirrored source draws into the same destination.
    Flip flip;
    flip.setFlipX(true);
    // A flip moves the start to the far edge and negates the extent: x = 0 + 200 and width -200.
    // The fitting must therefore go by the size without its sign, or the mirrored picture would
    // land elsewhere.
    ofRectangle mirrored = flipRect(&flip, source);
    EXPECT_EQ(mirrored, ofRectangle(200, 0, -200, 100));
    EXPECT_EQ(JImage::contentDestination(JImage::kContentAspectFit, bounds, bounds, mirrored),
              ofRectangle(0, 25, 100, 50));
    flip.setFlip(false, true);
    // Flipped vertically, y becomes 2 + 4 = 6 and the height -4. A null flip leaves the rectangle
    // as it is.
    EXPECT_EQ(flipRect(&flip, ofRectangle(1, 2, 3, 4)), ofRectangle(1, 6, 3, -4));
    EXPECT_EQ(flipRect(nullptr, ofRectangle(1, 2, 3, 4)), ofRectangle(1, 2, 3, 4));
}

TEST(JImageScale9, Slices)
{
    ofRectangle bounds(0, 0, 100, 40);
    // Pieces are numbered row by row from the top left, so index 7 is the middle of the bottom
    // row. With corners of 10 × 10 the middle column is 100 - 20 = 80 wide and the middle row 40 -
    // 20 = 20 high.
    struct Case {
        int index;
        ofRectangle piece;
    } cases[] = {
        {0, {0, 0, 10, 10}}, {1, {10, 0, 80, 10}}, {2, {90, 0, 10, 10}}, {4, {10, 10, 80, 20}},
        {7, {10, 30, 80, 10}}, {8, {90, 30, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JImageScale9::slice(bounds, c.index, 10, 10), c.piece) << c.index;
    // Exactly two corners wide: edges and centre of zero width.
    EXPECT_EQ(JImageScale9::slice(ofRectangle(0, 0, 20, 40), 4, 10, 10), ofRectangle(10, 10, 0, 20));
}

TEST(BkgImage, CoversTheWindowAndRefitsWhileShown)
{
    UiEnvironment env;
    ImageManager& cache = *env.application().getImageManager();
    addPicture(cache, "bkg.png", 1024, 768);
    ScreenScaler& scaler = ScreenScaler::instance();
    // The scaler is shared by the whole process, so the test sets every value it depends on.
    scaler.setDesignSize(1024, 768);
    scaler.setPixelScale(1.0f);
    scaler.setWindowSize(1136, 640);

    Widget root;
    root.loadXmlFile("test/images.xml");
    BkgImage* background = child<BkgImage>(root, "background");
    root.willAppear();
    root.didAppear();
    ofRectangle frame = background->getFrame();
    // The scale is 640 / 768 = 5/6, which makes the window 1136 / (5/6) = 1363.2 units wide.
    // Covering that width enlarges the picture by 1363.2 / 1024 = 1.33125, to a height of 1022.4.
    // Then y is (768 - 1022.4) / 2 = -127.2, and the 169.2 in x is 141 pixels at that scale.
    EXPECT_NEAR(frame.x, -169.2f, 0.01f);
    EXPECT_NEAR(frame.y, -127.2f, 0.01f);
    EXPECT_NEAR(frame.width, 1363.2f, 0.01f);
    EXPECT_NEAR(frame.height, 1022.4f, 0.01f);

    // A shown background follows the window without a further call. Once it has disappeared, the
    // same change must leave its frame alone.
    scaler.setWindowSize(1024, 768);
    EXPECT_EQ(background->getFrame(), ofRectangle(0, 0, 1024, 768));

    root.willDisappear();
    root.didDisappear();
    scaler.setWindowSize(1136, 640);
    EXPECT_EQ(background->getFrame(), ofRectangle(0, 0, 1024, 768));

    // Without a picture the frame stays.
    BkgImage empty;
    empty.setFrame(ofRectangle(1, 2, 3, 4));
    empty.fitToScreen();
    EXPECT_EQ(empty.getFrame(), ofRectangle(1, 2, 3, 4));
}

TEST(DynamicImage, TakesTheCurrentGamesPictureOrItsOwn)
{
    UiEnvironment env;
    env.application().createConfig();
    // The game data is linked into the environment's folder before flow.load() looks for it there.
    std::filesystem::create_directory_symlink(BuildPaths::fixturesDir() + "/model/state/data", env.dir().file("data"));
    GameFlow& flow = *env.application().getGameFlow();
    flow.load();
    ImageManager& cache = *env.application().getImageManager();
    ScalingImage* pic = addPicture(cache, "test/pic.png", 10, 10);
    ScalingImage* first = addPicture(cache, "packages/first.png", 20, 10);

    Widget root;
    root.loadXmlFile("test/images.xml");
    DynamicImage* dynamic = child<DynamicImage>(root, "dynamic");
    EXPECT_EQ(dynamic->getPropertyName(), "package_picture");
    EXPECT_EQ(dynamic->getDefaultImage(), "test/pic.png");
    // Runs one full showing and returns the picture seen in it. It is read before willDisappear(),
    // because the release clears it.
    auto show = [&] {
        dynamic->willAppear();
        ScalingImage* shown = dynamic->getImage();
        dynamic->willDisappear();
        dynamic->didDisappear();
        return shown;
    };

    // No game current, then a game without the property.
    EXPECT_EQ(show(), pic);
    flow.setCurrentGame("first");
    // ASSERT stops the test here, since the game is dereferenced below.
    ASSERT_NE(flow.getCurrentGame(), nullptr);
    EXPECT_EQ(show(), pic);

    flow.getCurrentGame()->set("package_picture", "packages/first.png");
    EXPECT_EQ(show(), first);

    // A path from the save file that leaves the picture folders is refused.
    flow.getCurrentGame()->set("package_picture", "../../x.png");
    StdoutCapture capture;
    EXPECT_EQ(show(), pic);
    std::string log = capture.finish();
    EXPECT_NE(log.find("picture ../../x.png leaves the data folder"), std::string::npos) << log;
    // An absolute path is refused as well, and the widget falls back to its default instead of
    // showing nothing.
    flow.getCurrentGame()->set("package_picture", "/etc/x.png");
    EXPECT_EQ(show(), pic);
    // Every showing, including those with a refused path, has given back what it took.
    EXPECT_EQ(cache.getReferenceCount("test/pic.png"), 0u);
    EXPECT_EQ(cache.getReferenceCount("packages/first.png"), 0u);
}

TEST(JImage, AMissingPictureIsReportedOnceAndDrawsNothing)
{
    UiEnvironment env;
    JImage image;
    image.setFrame(ofRectangle(0, 0, 30, 20));
    image.setImageName("missing.png");
    StdoutCapture capture;
    // Two full showings try the same name, which would give two messages if the failure were not
    // remembered.
    for (int i = 0; i < 2; ++i) {
        image.willAppear();
        image.didAppear();
        image.willDisappear();
        image.didDisappear();
    }
    std::string log = capture.finish();
    size_t lines = 0;
    // Counts the matches by searching again from one character past the last, so a repeated
    // message cannot hide behind the first.
    for (size_t at = log.find("image missing.png cannot be loaded"); at != std::string::npos;
         at = log.find("image missing.png cannot be loaded", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(image.getImage(), nullptr);
    EXPECT_EQ(image.getFrame(), ofRectangle(0, 0, 30, 20));
    // A failed load must not leave a reference behind, since there is no picture to release it
    // with.
    EXPECT_EQ(env.application().getImageManager()->getReferenceCount("missing.png"), 0u);
}
