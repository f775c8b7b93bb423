/*
 * Moves a set of widgets along straight lines in step with the progress another widget reports.
 * Loading stores only paths and end points; resolveTargets, run at each appearance, turns the
 * paths into weak references, and update reads the source once and then writes the position of
 * every live target. Without a live source the targets stay where they are.
 */
#include "ui/ParallaxController.h"

#include "core/XmlUtils.h"
#include "ui/WidgetPath.h"
#include "ui/IParallaxSource.h"

#include <tinyxml.h>

ParallaxController::ParallaxController() = default;

ParallaxController::ParallaxController(const std::string& name) : Widget(name) {}

ParallaxController::~ParallaxController()
{
    endLiveness();
}

void ParallaxController::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    items_.clear();
    for (const TiXmlElement* child = element->FirstChildElement("Item"); child != nullptr;
         child = child->NextSiblingElement("Item")) {
        ParallaxItem item;
        item.path = xmlAttrString(child, "path", std::string());
        if (item.path.empty())
            continue;
        item.from = ofPoint(xmlAttrFloat(child, "from_x", 0.0f), xmlAttrFloat(child, "from_y", 0.0f), 0.0f);
        item.to = ofPoint(xmlAttrFloat(child, "to_x", 0.0f), xmlAttrFloat(child, "to_y", 0.0f), 0.0f);
        item.mode = xmlAttrString(child, "mode", "xy");
        items_.push_back(std::move(item));
    }
    for (const TiXmlElement* child = element->FirstChildElement("Source"); child != nullptr;
         child = child->NextSiblingElement("Source")) {
        std::string path = xmlAttrString(child, "path", std::string());
        if (!path.empty())
            setSourcePath(path);
    }
}

void ParallaxController::willAppear()
{
    Widget::willAppear();
    resolveTargets();
}

void ParallaxController::resolveTargets()
{
    for (ParallaxItem& item : items_) {
        // Only empty references are looked up, so a target that is still alive costs no search.
        if (!item.target && !item.path.empty())
            item.target.reset(findWidgetByPath(splitPath(item.path), this));
    }
    if (!source_ && !sourcePath_.empty()) {
        Widget* found = findWidgetByPath(splitPath(sourcePath_), this);
        // A widget of another kind at this path leaves the source empty, so the search is repeated
        // at the next call.
        source_.reset(dynamic_cast<IParallaxSource*>(found) != nullptr ? found : nullptr);
    }
}

void ParallaxController::update(JTime elapsed)
{
    Widget::update(elapsed);
    auto* source = dynamic_cast<IParallaxSource*>(source_.get());
    if (source == nullptr)
        return;
    ofPoint progress = source->getParallaxProgress();
    for (ParallaxItem& item : items_) {
        Widget* target = item.target.get();
        if (target == nullptr)
            continue;
        ofPoint position = target->getPosition();
        // An axis the mode does not name keeps the target's own coordinate. From 20 to 120,
        // progress 0.25 gives 45; progress is not clamped here, so 1.5 gives 170.
        if (item.mode.find('x') != std::string::npos)
            position.x = item.from.x + (item.to.x - item.from.x) * progress.x;
        if (item.mode.find('y') != std::string::npos)
            position.y = item.from.y + (item.to.y - item.from.y) * progress.y;
        target->setPosition(position);
    }
}
