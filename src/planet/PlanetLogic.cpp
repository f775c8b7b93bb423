/*
 * Builds the planet elements from the planet file and tracks for them whether they are opened,
 * when they were shown and whether the intro picked them. The opened flags are worked out again
 * from the game packages by refreshOpened, while the showed times come back from the save, so load
 * needs the elements that addElements made before it. Setting a showed time to 0 makes an element
 * count as not shown, which is how resets, the intro and hideDiscoveredElements prepare a new
 * appearance through nextElementToShow. Pictures arrive separately through registerImage;
 * placeElements turns them into angles, and selectIntroElements compares those angles with the
 * camera.
 */
#include "planet/PlanetLogic.h"

#include "core/Angle.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Geometry.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "model/LogicGame.h"
#include "planet/IPlanetControl.h"
#include "planet/PlanetDocumentsFile.h"
#include "screens/ScreenServices.h"
#include "tutorial/TurorialMng.h"
#include "ui/Layout.h"
#include "ui/Widget.h"
#include "ui/Transform.h"
#include "utils/ofUtils.h"

#include <cstdlib>

#include <tinyxml.h>

namespace planet_logic_detail {

// Elements the intro never picks again: the start elements every planet has.
bool isIntroExcluded(const std::string& id)
{
    return id == "earth" || id == "fire" || id == "water";
}

// A random value of the source as a fraction in [0, 1).
double unitOf(int value)
{
    // Dividing by 2^31 keeps the largest value, 2147483647, just below 1; 1073741824 gives exactly
    // 0.5.
    return static_cast<double>(value) / 2147483648.0;
}

// Empty without screen services or when the current screen is no Layout; onGameReset then acts as
// it does outside the quest screens.
std::string currentLayoutName()
{
    ScreenServices* services = ScreenServices::instance();
    const Layout* layout = services != nullptr ? dynamic_cast<const Layout*>(services->getCurrentScreen()) : nullptr;
    return layout != nullptr ? layout->getLayoutName() : std::string();
}

} // namespace planet_logic_detail

// The order matters: elements first, then the saved times, which are matched to existing ids, then
// the opened flags from the packages.
PlanetLogic::PlanetLogic()
{
    const std::string path = getPlanetFilePath();
    Device* device = Device::instance();
    std::string text;
    // Without a readable planet file the object stays empty and its writes are not registered, so
    // the registry does not write an empty list over an existing save.
    if (path.empty() || device == nullptr || !device->readResource(path, text))
        return;
    std::vector<std::string> ids;
    // The whole chain is asked for, locked packages too, so elements of packages not yet unlocked
    // exist from the start and only wait to be opened.
    if (!planetElementIds(text, collectChainElements(ElementKind::All, false, true), ids))
        return;
    std::vector<std::string> startNames;
    if (GameFlow* flow = ScreenServices::gameFlow()) {
        Game* first = flow->getGame(flow->getLogicGame().getFirstPackageName());
        if (first != nullptr && first->getEpisode() != nullptr) {
            const std::set<std::string>& start = first->getEpisode()->getStartElements();
            startNames.assign(start.begin(), start.end());
        }
    }
    addElements(ids, startNames, ScreenServices::currentTime());
    load();
    introMode_ = false;
    // Clears the opened flags set from the start names as well; a start element stays opened only
    // when the packages report it. Nothing is written, as the state was just read.
    refreshOpened(false);
    writes_ = WriteRegistry::add("planet", {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

PlanetLogic::~PlanetLogic()
{
    // The registered callbacks hold this object, so they go before the elements they would save.
    writes_.reset();
}

// Layers are read as siblings at the top level of the document. Names are lowered before the
// lookup, so `names` must be in lower case: layers "Earth", "sky" and "EARTH" with the names earth
// and fire give just "earth".
bool PlanetLogic::planetElementIds(const std::string& text, const std::set<std::string>& names,
                                   std::vector<std::string>& ids)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, "planet file"))
        return false;
    const TiXmlElement* layer = document.FirstChildElement("Layer");
    if (layer == nullptr)
        return false;
    std::set<std::string> seen;
    for (; layer != nullptr; layer = layer->NextSiblingElement("Layer")) {
        std::string id = toLower(xmlAttrString(layer, "name", ""));
        if (!id.empty() && names.count(id) != 0 && seen.insert(id).second)
            ids.push_back(id);
    }
    // True even when no layer matched; the ids are then empty.
    return true;
}

void PlanetLogic::addElements(const std::vector<std::string>& ids, const std::vector<std::string>& startNames,
                              int64_t now)
{
    for (const std::string& id : ids) {
        // An id already present keeps its element, with its times and picture.
        if (elements_.count(id) == 0)
            elements_.emplace(id, std::make_unique<PlanetElement>(id));
    }
    for (const std::string& name : startNames) {
        // A start name without a layer on the planet is skipped. The initial flag set here is what
        // later keeps the element out of resets and out of the discovered count.
        if (PlanetElement* element = findElement(toLower(name))) {
            element->setOpened(true);
            element->setShowedTime(now);
            element->setInitial(true);
        }
    }
}

// The lookup is exact, so callers with names of mixed case lower them first. The map keeps
// ownership of the element.
PlanetElement* PlanetLogic::findElement(const std::string& id) const
{
    auto found = elements_.find(id);
    return found != elements_.end() ? found->second.get() : nullptr;
}

void PlanetLogic::registerImage(const std::string& name, Widget* image)
{
    // A null picture is ignored, so this call cannot be used to clear one set earlier.
    if (image == nullptr || name.empty())
        return;
    // Element ids are lower case whatever the layer's spelling.
    if (PlanetElement* element = findElement(toLower(name)))
        element->setImage(image);
}

void PlanetLogic::onGameReset(Game* game)
{
    if (game == nullptr)
        return;
    const std::string layout = planet_logic_detail::currentLayoutName();
    // The quest screens skip just the return of the elements; the intro and tutorial part below
    // still runs for the first package.
    if (layout != "TreeQuests" && layout != "QuestsMenu") {
        std::vector<std::string> names;
        for (const auto& entry : game->getAllElements())
            names.push_back(entry.first);
        // The save is written only when an element really changed.
        if (resetElements(names))
            save();
    }
    if (game->getEpisode() != nullptr && game->getEpisode()->getName() == "main_game_1") {
        if (Config* config = ScreenServices::config())
            config->setBool(cfgkey::showed_intro, false);
        // The tutorials in memory are reset too, or the next save would
        // write their old completion back.
        const std::string path = TurorialMng::getSavePath();
        if (Device* device = Device::instance(); device != nullptr && !path.empty())
            device->removeFile(path);
        if (TurorialMng* tutorials = TurorialMng::peek())
            tutorials->reset();
    }
}

bool PlanetLogic::resetElements(const std::vector<std::string>& names)
{
    bool changed = false;
    for (const std::string& name : names) {
        PlanetElement* element = findElement(toLower(name));
        // Initial elements stay on the planet, and one that is not opened has nothing to take
        // back, so neither counts as a change.
        if (element == nullptr || element->isInitial() || !element->isOpened())
            continue;
        element->setOpened(false);
        element->setIntroSelected(false);
        element->setShowedTime(0);
        changed = true;
    }
    return changed;
}

// Walks the main chain from its first package and gathers names into a set, so an element found in
// several packages appears once. Without a game flow the set is empty.
std::set<std::string> PlanetLogic::collectChainElements(ElementKind kind, bool unlockedOnly, bool wholeChain)
{
    std::set<std::string> names;
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return names;
    const LogicGame& logic = flow->getLogicGame();
    Game* current = flow->getCurrentGame();
    for (const std::string& package : logic.getChain(logic.getFirstPackageName(), true)) {
        Game* game = flow->getGame(package);
        if (game == nullptr)
            continue;
        if (!unlockedOnly || game->isUnlocked()) {
            if (kind == ElementKind::All) {
                for (const auto& entry : game->getAllElements())
                    names.insert(toLower(entry.first));
            } else {
                const Game::ElementMap& elements =
                    kind == ElementKind::Available ? game->getAvailableElements() : game->getOpenedAvailableElements();
                for (const auto& entry : elements)
                    names.insert(toLower(entry.first));
            }
        }
        // Tested after the names were added, so the current package is included: with the chain A,
        // B, C and B current, the result holds A and B. If the current game is not in the chain,
        // the walk runs to its end.
        if (!wholeChain && game == current)
            break;
    }
    return names;
}

// Rebuilds the flags from nothing instead of adding to them, so an element the packages no longer
// report as opened is closed again. Showed times are not set here.
void PlanetLogic::refreshOpened(bool saveAfter)
{
    for (auto& entry : elements_)
        entry.second->setOpened(false);
    bool marked = false;
    for (const std::string& name : collectChainElements(ElementKind::OpenedAvailable, true, false)) {
        if (PlanetElement* element = findElement(name)) {
            element->markOpened();
            marked = true;
        }
    }
    // When no element was marked, for instance without a game flow, the existing save is left as
    // it is.
    if (marked && saveAfter)
        save();
}

// Elements come in id order, since the map is sorted. The element is not marked here, so the
// caller must set its showed time or the next call returns the same one.
PlanetElement* PlanetLogic::nextElementToShow() const
{
    for (const auto& entry : elements_) {
        const PlanetElement& element = *entry.second;
        if (element.isShown())
            continue;
        // During the intro the picked elements alone take their turn; other new elements wait
        // until the mode is off.
        if (introMode_ ? element.isIntroSelected() : element.isOpened())
            return entry.second.get();
    }
    return nullptr;
}

void PlanetLogic::setIntroMode(bool on)
{
    introMode_ = on;
    if (on)
        return;
    // Leaving the intro drops its picks and sets their times to 0 again, even if the intro has
    // shown them. Those still opened therefore count as new and are returned once more by
    // nextElementToShow.
    for (auto& entry : elements_) {
        if (entry.second->isIntroSelected()) {
            entry.second->setIntroSelected(false);
            entry.second->setShowedTime(0);
        }
    }
}

int PlanetLogic::countNewElements() const
{
    int count = 0;
    for (const auto& entry : elements_)
        count += entry.second->isOpened() && !entry.second->isShown() ? 1 : 0;
    return count;
}

// Counts opened elements the player did not start with, whether or not their appearance has been
// played.
int PlanetLogic::countDiscoveredElements() const
{
    int count = 0;
    for (const auto& entry : elements_)
        count += entry.second->isOpened() && !entry.second->isInitial() ? 1 : 0;
    return count;
}

// The elements stay opened; with the time at 0 they can appear again one by one. The change stays
// in memory until a save.
void PlanetLogic::hideDiscoveredElements()
{
    for (auto& entry : elements_) {
        PlanetElement& element = *entry.second;
        if (!element.isOpened() || element.isInitial())
            continue;
        element.setShowedTime(0);
        if (element.getImage() != nullptr)
            element.getImage()->setVisible(false);
    }
}

// Does not save; the result tells the caller whether there is something to write.
bool PlanetLogic::markAllShown()
{
    const int64_t now = ScreenServices::currentTime();
    bool marked = false;
    for (auto& entry : elements_) {
        if (entry.second->isOpened() && !entry.second->isShown()) {
            entry.second->setShowedTime(now);
            marked = true;
        }
    }
    return marked;
}

float PlanetLogic::placementAngle(const ofPoint& fromCentre)
{
    // With y growing downwards, 270 degrees is the vector (0, −1), straight up. A picture directly
    // right of the centre, such as (5, 0), gets 90.
    return Angle::fromDegrees(angleBetween(pointFromAngle(270.0f), fromCentre)).getDegrees();
}

// Must run after the pictures are registered and laid out, and before selectIntroElements, which
// relies on the angles.
void PlanetLogic::placeElements(IPlanetControl& control)
{
    Widget* planet = control.getWidget();
    if (planet == nullptr)
        return;
    const ofRectangle bounds = planet->getBounds();
    const ofPoint centre(bounds.width / 2.0f, bounds.height / 2.0f);
    const Transform toPlanet = planet->getWorldToLocalMatrix();
    for (auto& entry : elements_) {
        PlanetElement& element = *entry.second;
        Widget* image = element.getImage();
        // An element whose layer made no picture keeps its angle.
        if (image == nullptr)
            continue;
        const ofRectangle imageBounds = image->getBounds();
        ofPoint point(imageBounds.x + imageBounds.width / 2.0f, imageBounds.y + imageBounds.height / 2.0f);
        // The picture's centre goes through world space into the planet's own space, so a turn or
        // zoom shared by both cancels out and the angle does not depend on the camera.
        point = toPlanet.applyToPoint(image->getWorldMatrix().applyToPoint(point));
        element.setAngle(placementAngle(ofPoint(point.x - centre.x, point.y - centre.y)));
    }
}

int PlanetLogic::introLimit(int randomValue)
{
    const double r = planet_logic_detail::unitOf(randomValue) * 2.0 - 1.0;
    // The cast cuts towards zero, so everything between −1 and 1 becomes 0 and a limit of 2 comes
    // up for about half the values, 1 and 3 for about a quarter each. For 1610612736, r is 0.5, 2r
    // is 1 and the limit is 3.
    return static_cast<int>(2.0 * r) + 2;
}

// The first draw sets the limit; after it one value is drawn for each candidate not yet selected.
// A source with a fixed sequence relies on this order.
void PlanetLogic::selectIntroElements(float cameraAngle, const RandomSource& random)
{
    const RandomSource draw = random ? random : RandomSource([] { return std::rand(); });
    const int limit = introLimit(draw());
    const float a = Angle::fromDegrees(cameraAngle).getDegrees();
    int count = 0;
    for (auto& entry : elements_) {
        PlanetElement& element = *entry.second;
        // Only elements the player has can appear again.
        if (planet_logic_detail::isIntroExcluded(entry.first) || !element.isOpened())
            continue;
        // With the camera at 90, angles from 80 to 100 pass, both ends included.
        if (count >= limit || element.getAngle() < a - 10.0f || element.getAngle() > a + 10.0f)
            continue;
        // An even chance: 1073741824 gives exactly 5.0 and is picked. The showed time goes to 0
        // because nextElementToShow passes over shown elements.
        if (!element.isIntroSelected() && planet_logic_detail::unitOf(draw()) * 10.0 >= 5.0) {
            element.setShowedTime(0);
            element.setIntroSelected(true);
        }
        // Elements selected by an earlier call also use up the limit, without a new draw.
        if (element.isIntroSelected())
            ++count;
    }
}

std::string PlanetLogic::dumpSection() const
{
    int opened = 0;
    for (const auto& entry : elements_)
        opened += entry.second->isOpened() ? 1 : 0;
    return "planet elements=" + std::to_string(elements_.size()) + " opened=" + std::to_string(opened) +
           " new=" + std::to_string(countNewElements()) + " discovered=" + std::to_string(countDiscoveredElements()) +
           " intro=" + (introMode_ ? "1" : "0") + "\n";
}

std::string PlanetLogic::getSavePath()
{
    return PlanetDocumentsFile::path(kSaveFile);
}

std::string PlanetLogic::getPlanetFilePath()
{
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr || services->getImageManager() == nullptr)
        return std::string();
    return services->getResolutionPath("/planet/planet.xml", 0);
}

// The nesting Planet, Elements, Element must match what loadText walks through.
std::string PlanetLogic::saveText() const
{
    TiXmlDocument document;
    TiXmlElement* list = xmlAppendElement(xmlAppendElement(&document, "Planet"), "Elements");
    for (const auto& entry : elements_)
        entry.second->save(list);
    return xmlPrint(document);
}

void PlanetLogic::save()
{
    PlanetDocumentsFile::write(kSaveFile, saveText(), &saveRetry_);
}

// The retry state that save passes to the write decides whether another attempt is due, so this
// can be called often.
void PlanetLogic::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        save();
}

bool PlanetLogic::loadText(const std::string& text, const std::string& source)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, source)) {
        ofLog(OF_LOG_WARNING, "planet: %s is no planet save; the shown times stay", source.c_str());
        return false;
    }
    const TiXmlElement* list = document.RootElement()->FirstChildElement("Elements");
    // A save without the list counts as read and changes nothing. Entries whose id has no element
    // are skipped, so they are gone after the next save.
    for (const TiXmlElement* node = list != nullptr ? list->FirstChildElement("Element") : nullptr; node != nullptr;
         node = node->NextSiblingElement("Element")) {
        if (PlanetElement* element = findElement(xmlAttrString(node, "id", "")))
            element->load(node);
    }
    return true;
}

void PlanetLogic::load()
{
    std::string text, path;
    if (PlanetDocumentsFile::read(kSaveFile, text, path))
        loadText(text, path);
}
