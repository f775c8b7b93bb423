/*
 * Builds the planet picture from its layer file and prepares it for the screen. loadFromXml reads
 * the scale and the layers and passes them to buildLayers, which hangs one image per layer under a
 * "root" child and registers it with PlanetLogic. willAppear later refreshes which element
 * pictures are visible and, once per widget, sets up the clouds and fits the widget to the scaled
 * root. The one-time steps remember that they ran through the widget's own properties "init" and
 * "init_cloud".
 */
#include "planet/PlanetWidget.h"

#include "core/Device.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "planet/PlanetImage.h"
#include "planet/PlanetLogic.h"
#include "resources/ImageManager.h"
#include "ui/XmlDocumentCache.h"
#include "utils/ofUtils.h"
#include "math/ofMath.h"

#include <fmt/format.h>
#include <tinyxml.h>

#include <cstdio>

namespace planet_widget_detail {

constexpr const char* kPlanetFile = "/planet/planet.xml";
constexpr const char* kMetaFile = "/planet/planet_meta.xml";
constexpr const char* kCloudFile = "/planet/cloud_ani.xml";

} // namespace planet_widget_detail

PlanetWidget::PlanetWidget() : Widget("Planet") {}

std::string PlanetWidget::planetFilePath(const std::string& relative)
{
    ServiceHooks* services = ServiceHooks::instance();
    // The empty path is the signal for "no planet files"; readPlanetFile and loadCloudAnimation
    // test for it before they read.
    if (services == nullptr || services->getImageManager() == nullptr)
        return std::string();
    return services->getResolutionPath(relative, 0);
}

bool PlanetWidget::readPlanetFile(const std::string& relative, std::string& text)
{
    const std::string path = planetFilePath(relative);
    Device* device = Device::instance();
    return !path.empty() && device != nullptr && device->readResource(path, text);
}

std::string PlanetWidget::layerImagePath(const std::string& path)
{
    // Folders in the path are dropped: both "art/sea" and "sea" give "/planet/images/sea.png". The
    // path has to come without an extension, since ".png" is always added.
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? "/" + path : path.substr(slash);
    return "/planet/images" + file + ".png";
}

float PlanetWidget::metaScale(const std::string& text)
{
    TiXmlDocument document;
    if (text.empty() || !xmlParseDocument(document, text, "planet meta file"))
        return 1.0f;
    return xmlAttrFloat(document.RootElement(), "scale", 1.0f);
}

void PlanetWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    using namespace planet_widget_detail;
    // The widget's own XML comes first because it may supply a "root" itself, in which case no
    // layers are built.
    Widget::loadFromXml(xmlPath, element);
    if (findChild("root", true) != nullptr)
        return;
    std::string meta;
    const float scale = readPlanetFile(kMetaFile, meta) ? metaScale(meta) : 1.0f;
    std::string text;
    // An unreadable planet file leaves the widget without any "root", whereas one that does not
    // parse still gets an empty "root" below.
    if (!readPlanetFile(kPlanetFile, text))
        return;
    TiXmlDocument document;
    // A file that does not parse counts as one without layers.
    const TiXmlElement* first = xmlParseDocument(document, text, kPlanetFile) ? document.FirstChildElement("Layer")
                                                                              : nullptr;
    // The layer elements belong to the local document, so buildLayers has to finish with them
    // before this method returns.
    buildLayers(first, scale);
}

void PlanetWidget::buildLayers(const TiXmlElement* firstLayer, float scale)
{
    auto* root = new Widget("root");
    root->setOwnedByParent(true);
    // The root spans the planet's own bounds with its pivot at its origin, so
    // the layers' origin stays at the planet's top left whatever the scale.
    const ofRectangle own = getBounds();
    root->setSize(ofRectangle(0, 0, own.width, own.height));
    root->setPivot(ofPoint(0, 0));
    root->setScale(scale);
    addChild(root, 0, true);

    float pixelScale = ScreenScaler::instance().getPixelScale();
    // Guards the divisions below against a scale of zero.
    if (pixelScale == 0.0f)
        pixelScale = 1.0f;
    PlanetLogic& logic = PlanetLogic::instance();
    for (const TiXmlElement* layer = firstLayer; layer != nullptr; layer = layer->NextSiblingElement("Layer")) {
        const std::string name = xmlAttrString(layer, "name", "");
        // Only the position is divided by the pixel scale: at a scale of 2, an x of 100 becomes
        // 50, while width and height are taken as they stand in the file.
        const float x = xmlAttrFloat(layer, "x", 0.0f) / pixelScale;
        const float y = xmlAttrFloat(layer, "y", 0.0f) / pixelScale;
        const int width = xmlAttrInt(layer, "width", 0);
        const int height = xmlAttrInt(layer, "height", 0);

        auto* image = new PlanetImage(name);
        image->setOwnedByParent(true);
        const std::string file = resolvePath("", layerImagePath(xmlAttrString(layer, "path", "")));
        // The path is checked after it is resolved, so that parts leading upwards are already
        // accounted for. A refused layer is still added and registered, just without a picture,
        // and the layers after it keep their order.
        if (isContainedRelativePath(file))
            image->setImageName(file);
        else
            ofLog(OF_LOG_ERROR, fmt::format("planet layer {}: picture {} leaves the data folder; refused", name, file));
        // Both sizes are needed for a fixed frame; if either is missing or 0, the layer is sized
        // automatically.
        if (width != 0 && height != 0) {
            image->setFrame(ofRectangle(x, y, static_cast<float>(width), static_cast<float>(height)));
        } else {
            image->setPosition(x, y);
            image->setAutoSize(true);
        }
        // The colour is stored as a signed decimal number, so a value of 0xFFFFFFFF is written as
        // -1.
        image->set("color", std::to_string(static_cast<int32_t>(image->getColor())));
        root->addChild(image, 0, true);
        // PlanetLogic receives a plain pointer; the image itself is owned by "root".
        logic.registerImage(name, image);
    }
}

void PlanetWidget::preloadStep(PreloadStack& stack, bool async)
{
    Widget::preloadStep(stack, async);
    // A synchronous step leaves the layers' pictures alone. The asynchronous one parses the planet
    // file anew, because loadFromXml does not keep its document.
    if (!async)
        return;
    ServiceHooks* services = ServiceHooks::instance();
    ImageManager* cache = services != nullptr ? services->getImageManager() : nullptr;
    std::string text;
    TiXmlDocument document;
    if (cache == nullptr || !readPlanetFile(planet_widget_detail::kPlanetFile, text) ||
        !xmlParseDocument(document, text, planet_widget_detail::kPlanetFile))
        return;
    for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const std::string name = xmlAttrString(layer, "name", "");
        if (!name.empty() && isContainedRelativePath(name))
            cache->preloadImage(name, false, false, xmlAttrInt(layer, "prior", 0));
    }
}

void PlanetWidget::willAppear()
{
    Widget::willAppear();
    initClouds();
    // Placed before the "init" check so that elements opened or shown since the last appearance
    // get their pictures.
    for (const auto& entry : PlanetLogic::instance().getElements()) {
        if (Widget* picture = entry.second->getImage())
            picture->setVisible(entry.second->isOpened() && entry.second->isShown());
    }
    if (getBool("init"))
        return;
    Widget* root = findChild("root", true);
    // The flag is set only after this test, so a widget without a "root" tries again at its next
    // appearance.
    if (root == nullptr)
        return;
    set("init", "1");
    const ofRectangle own = getBounds();
    const float rootScale = root->getScaleX();
    // Bounds of 1000 by 800 with a root scale of 0.5 become 500 by 400. A second run would shrink
    // them to 250 by 200, which is why "init" guards this part.
    const ofRectangle sized(own.x, own.y, own.width * rootScale, own.height * rootScale);
    const ofPoint centre(sized.x + sized.width / 2, sized.y + sized.height / 2);
    setPivot(centre);
    setSize(sized);
    const ofRectangle rootBounds = root->getBounds();
    const ofPoint rootCentre(rootBounds.x + rootBounds.width / 2, rootBounds.y + rootBounds.height / 2);
    // The root's centre is taken through its own matrix into the planet's coordinates; the root
    // then moves by the difference, so that both centres meet.
    const ofPoint rootCentreInParent = root->getLocalMatrix().applyToPoint(rootCentre);
    const ofPoint position = root->getPosition();
    root->setPosition(position.x + centre.x - rootCentreInParent.x, position.y + centre.y - rootCentreInParent.y);
}

void PlanetWidget::initClouds()
{
    if (getBool("init_cloud"))
        return;
    set("init_cloud", "1");
    const ofRectangle bounds = getBounds();
    const ofPoint centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    // Clouds are numbered without gaps: if "cloud_02" is missing, "cloud_03" is never looked for.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "cloud_%02d", n);
        auto* cloud = findChildAs<JImage>(name, true);
        if (cloud == nullptr)
            break;
        const ofPoint position = cloud->getPosition();
        // The pivot is given relative to the cloud's position: with the planet's centre at (250,
        // 200) and the cloud at (50, 30) it is (200, 170). The random turn then places the cloud
        // somewhere on its circle around the planet.
        cloud->setPivot(ofPoint(centre.x - position.x, centre.y - position.y));
        cloud->setRotation(Angle::fromDegrees(ofRandom(0.0f, 360.0f)));
        loadCloudAnimation(*cloud);
        // Widget::willAppear ran before this animation was loaded, so the cloud is told of its
        // appearance again.
        cloud->willAppear();
    }
}

// The cloud animation lies with the planet files, in the resolution folder.
void PlanetWidget::loadCloudAnimation(Widget& cloud)
{
    const std::string path = planetFilePath(planet_widget_detail::kCloudFile);
    if (path.empty())
        return;
    bool parsed = false;
    TiXmlDocument* document = XmlDocumentCache::getDocument(path, parsed);
    // The document is read only if it was parsed. It comes from the cache and is not deleted here.
    const TiXmlElement* root = parsed ? document->FirstChildElement() : nullptr;
    if (root == nullptr) {
        ofLog(OF_LOG_ERROR, fmt::format("file: {} is empty or there is no such file", path));
        return;
    }
    // Adding 1 skips the leading slash, giving "planet/cloud_ani.xml".
    cloud.loadFromXml(planet_widget_detail::kCloudFile + 1, root);
}
