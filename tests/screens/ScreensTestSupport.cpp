/*
 * Builds a small application in a temporary folder for screen tests and takes it down again. The
 * constructor installs the device and application as the process-wide instances, sets the roots
 * and resolution, then puts pictures in the cache before loading the descriptions that name them.
 * Tests then add fonts, layouts or a current game through the other methods, which all work on the
 * same application and folder. The destructor clears the shared state, so environments must follow
 * one another and not overlap.
 */
#include "ScreensTestSupport.h"

#include "screens/LayoutReactionResultLandscape.h"
#include "screens/LayoutReactionResultPortrait.h"
#include "support/BuildPaths.h"

#include "graphics/ElementImagesManager2.h"
#include "graphics/FontManager.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "support/SizedImage.h"
#include "ui/LayoutManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/XmlDocumentCache.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace {

// The layer's x counts cells, not pixels: five cells of 60 fill the atlas width of 300, so "One
// two three" at x=4 covers 240 to 300. Paths are relative to the description's folder, so
// "atlas.png" is the cached "elements/atlas.png".
const char* const kElements = R"(<?xml version="1.0" encoding="UTF-8"?>
<Background>
	<Size width="60" height="60"/>
	<Layer name="Fire" x="0" y="0" path="atlas.png"/>
	<Layer name="Water" x="1" y="0" path="atlas.png"/>
	<Layer name="Quest" x="2" y="0" path="atlas.png" addition="second.png"/>
	<Layer name="Two words" x="3" y="0" path="atlas.png"/>
	<Layer name="One two three" x="4" y="0" path="atlas.png"/>
</Background>
<Layout color="FF000000">
	<Solid image="elements/solid.png" color="FF102030"/>
	<Final image="elements/final.png" color="FF405060"/>
	<Ghost image="elements/ghost.png" color="FF708090"/>
	<Shadow image="elements/shadow.png"/>
	<SelectBorder image="elements/select.png"/>
	<Substrate image="elements/substrate.png"/>
	<Overflow image="elements/overflow.png"/>
	<Transparency/>
</Layout>
)";

// Two cells of 48 fill the sheet's width of 96; a further layer needs a wider picture in the
// constructor.
const char* const kGroups = R"(<?xml version="1.0" encoding="UTF-8"?>
<Background>
	<Size width="48" height="48"/>
	<Layer name="Fire" x="0" y="0" path="sheet.png" bgcolor="FF336699"/>
	<Layer name="Water" x="1" y="0" path="sheet.png" bgcolor="FF2255CC"/>
</Background>
)";

} // namespace

ScreensEnvironment::ScreensEnvironment(bool groups, PictureMaker pictures)
    : pictures_(std::move(pictures)), device_(new NullDevice)
{
    // Both instances are set before any other setup, since the code called below may look them up.
    Device::setInstance(device_);
    Application::setInstance(&application_);
    application_.setDataRoot(dir_.path());
    application_.setDocumentsRoot(dir_.file("documents"));
    std::filesystem::create_directories(dir_.file("documents"));
    // Parsed documents and the scaler are shared by the whole process, so what an earlier test
    // left must go before this one loads files under the same names.
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
    ScreenScaler::instance().setDesignSize(1024, 768);
    // Scale 1 keeps picture sizes equal to the numbers given here, and "r" is the folder the
    // descriptions are written to below.
    cache().setResolution(0, ImageResolution{"r", 1.0f});
    application_.setFontManager(std::make_unique<FontManager>());

    addPicture("elements/atlas.png", 300, 60);
    addPicture("elements/second.png", 20, 10);
    for (const char* style : {"solid", "final", "ghost", "shadow", "select", "substrate", "overflow"})
        addPicture(std::string("elements/") + style + ".png", 80, 100);
    dir_.write("resolution/r/elements/elements.xml", kElements);
    application_.getElementImagesManager()->load("elements/elements.xml");
    if (groups) {
        addPicture("groups/sheet.png", 96, 48);
        dir_.write("resolution/r/groups/groups.xml", kGroups);
        // The group registry is given a resolved path, while the element registry above takes the
        // short name.
        application_.getGroupImagesManager()->load(application_.getResolutionPath("groups/groups.xml", 0));
    }
}

ScreensEnvironment::~ScreensEnvironment()
{
    // The members are destroyed after this body, application first and temporary folder later, so
    // the folder still exists while the application shuts down.
    XmlDocumentCache::purge();
    ScreenScaler::instance().reset();
    Application::setInstance(nullptr);
    Device::setInstance(nullptr);
}

ImageManager& ScreensEnvironment::cache()
{
    return *application_.getImageManager();
}

FontManager& ScreensEnvironment::fonts()
{
    return *application_.getFontManager();
}

ScalingImage* ScreensEnvironment::addPicture(const std::string& name, float width, float height)
{
    // The cache takes ownership; the raw pointer is for inspection and lasts only as long as the
    // cache entry.
    std::unique_ptr<ScalingImage> image =
        pictures_ ? pictures_(name, width, height) : std::make_unique<SizedImage>(width, height, name);
    ScalingImage* raw = image.get();
    cache().addImage(name, std::move(image));
    return raw;
}

FixedAdvanceFont* ScreensEnvironment::addFont(const std::string& name, float lineHeight)
{
    auto font = std::make_unique<FixedAdvanceFont>();
    font->setLineHeight(lineHeight);
    FixedAdvanceFont* raw = font.get();
    fonts().addFont(name, std::move(font));
    return raw;
}

void ScreensEnvironment::writeLayout(const std::string& name, const std::string& content)
{
    const std::string path = application_.getAspectPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // TempDir::write wants a path relative to its folder, so the root and one separator are cut
    // off: with root "/tmp/x", "/tmp/x/a/bar.xml" becomes "a/bar.xml". This relies on the aspect
    // path starting with the data root.
    dir_.write(path.substr(dir_.path().size() + 1), content);
}

void ScreensEnvironment::setLandscape(bool landscape)
{
    application_.loadLayouts();
    // An empty layout list is enough, since only its aspect attribute matters here.
    application_.getLayoutManager()->loadLayoutsText(
        std::string("<Layouts aspect=\"") + (landscape ? "landscape" : "portrait") + "\"/>", "layouts.xml");
}

void ScreensEnvironment::makeCurrentGame()
{
    makeCurrentGame(BuildPaths::fixturesDir() + "/model/state/data", "first");
}

void ScreensEnvironment::makeCurrentGame(const std::string& dataFolder, const std::string& package)
{
    application_.createConfig();
    // The fixture is linked, not copied, so a test that writes below "data" would change it. The
    // call throws if the link exists, which allows one current-game setup per environment.
    std::filesystem::create_directory_symlink(dataFolder, dir_.file("data"));
    GameFlow& flow = *application_.getGameFlow();
    flow.load();
    flow.setCurrentGame(package);
}

std::unique_ptr<LayoutReactionResult> makeResultScreen(bool portrait)
{
    if (portrait)
        return std::make_unique<LayoutReactionResultPortrait>();
    return std::make_unique<LayoutReactionResultLandscape>();
}
