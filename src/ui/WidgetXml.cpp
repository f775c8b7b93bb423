// Widget: reading layout XML (common attributes, includes, properties and the
// children by tag) and lazy loading of a whole layout file.
#include "ui/Widget.h"

#include "graphics/ColorHelpers.h"
#include "core/ConditionParser.h"
#include "core/Factory.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/WidgetServices.h"
#include "ui/WidgetXmlSymbolResolver.h"
#include "ui/XmlDocumentCache.h"
#include "utils/ofUtils.h"

#include <algorithm>

#include <fmt/format.h>
#include <tinyxml.h>

namespace widget_xml_detail {

// Includes nest at most this deep.
constexpr size_t kMaxIncludeChain = 16;
// Widgets below this depth of one load get no children.
constexpr int kMaxWidgetDepth = 64;
// One load (with all its includes) creates at most this many widgets.
constexpr size_t kMaxWidgetsPerLoad = 20000;

// The state of the load under way (main thread only): the files being read,
// outermost first, and how deeply the elements being read nest.
struct LoadState {
    // Full paths of the open files. loadXmlFile searches it to refuse a file that includes itself
    // and uses its length to limit nesting.
    std::vector<std::string> chain;
    int depth = 0;
    size_t created = 0;
    bool depthReported = false;
    bool countReported = false;

    // Called when a load may have ended: resets the per-load bounds.
    void settle()
    {
        // Both tests are needed. After the root element of a file the depth is 0 while the file is
        // still in the chain, and after an include inside an element loaded without a file the
        // chain is empty while the depth is not.
        if (depth == 0 && chain.empty()) {
            created = 0;
            depthReported = false;
            countReported = false;
        }
    }
};

LoadState& loadState()
{
    static LoadState state;
    return state;
}

// Exactly "1" and "true" count; a missing attribute or any other spelling, such as "TRUE", is
// false.
bool isTrue(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr && (std::string(value) == "1" || std::string(value) == "true");
}

} // namespace widget_xml_detail

Widget* Widget::createByTag(const std::string& tag)
{
    return im::Factory::create<Widget>(tag);
}

void Widget::clearXmlCache()
{
    XmlDocumentCache::purge();
}

// Only notes the name; loadPendingXml reads the file later. Setting the same name again does
// nothing, so a reload of the same file goes through invalidateXml.
void Widget::setXmlFile(const std::string& name)
{
    if (name == xmlFile_)
        return;
    xmlFile_ = name;
    xmlPending_ = true;
    resourcesUnloaded_ = true;
}

void Widget::invalidateXml()
{
    xmlPending_ = true;
    resourcesUnloaded_ = true;
}

void Widget::loadPendingXml()
{
    if (xmlPending_ && !xmlFile_.empty()) {
        loadXmlFile(xmlFile_);
        // Cleared whether or not the load succeeded, so a missing file is not tried again on every
        // call.
        xmlPending_ = false;
    }
}

void Widget::loadXmlFile(const std::string& given)
{
    if (given.empty())
        return;
    // A leading "/" names the root of the layout folder ("/message_box/x.xml"),
    // as in a layout's include.
    const std::string path = given[0] == '/' ? given.substr(1) : given;
    // Every layout file, whoever names it (a layout's include, a screen's
    // file, a package's layout, a downloaded archive), stays inside the
    // layout folder; a name that leaves it loads nothing, as a missing file.
    if (!isContainedRelativePath(path)) {
        ofLog(OF_LOG_ERROR, fmt::format("layout file {} leaves the layout folder; refused", given));
        xmlLoaded_ = false;
        return;
    }
    WidgetServices* services = WidgetServices::instance();
    std::string fullPath = services != nullptr ? services->getAspectPath(path) : path;

    auto& state = widget_xml_detail::loadState();
    // Compared by full path, the form the chain stores. This refusal and the next one leave
    // xmlLoaded_ as it was, whereas a missing file sets it to false.
    if (std::find(state.chain.begin(), state.chain.end(), fullPath) != state.chain.end()) {
        ofLog(OF_LOG_ERROR, fmt::format("layout file {} includes itself; include refused", path));
        return;
    }
    // With 16 files open, the seventeenth is refused. This also bounds long chains of different
    // files, which the test above lets through.
    if (state.chain.size() >= widget_xml_detail::kMaxIncludeChain) {
        ofLog(OF_LOG_ERROR, fmt::format("layout file {}: includes nest deeper than {}; include refused", path,
                                        widget_xml_detail::kMaxIncludeChain));
        return;
    }

    bool parsed = false;
    TiXmlDocument* document = XmlDocumentCache::getDocument(fullPath, parsed);
    const TiXmlElement* root = parsed ? document->FirstChildElement() : nullptr;
    if (root == nullptr) {
        ofLog(OF_LOG_ERROR, fmt::format("file: {} is empty or there is no such file", path));
        xmlLoaded_ = false;
        return;
    }
    // The chain gets the full path, but loadFromXml gets the relative one, against which the
    // includes inside this file are resolved. The pop must follow the load, or a second, separate
    // include of the same file would be refused as a cycle.
    state.chain.push_back(fullPath);
    loadFromXml(path, root);
    state.chain.pop_back();
    state.settle();
    xmlLoaded_ = true;
}

// Reads one element into this widget and, through createXmlChildren, its descendants recursively.
// An include counts as a level too: its root element is read into the same widget one level
// deeper.
void Widget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    auto& state = widget_xml_detail::loadState();
    ++state.depth;
    // Comes before the children, because it loads the properties that their create_if conditions
    // can ask for.
    readXmlAttributes(xmlPath, element);
    // An element at depth 63 still makes children; those stand at depth 64 and get their
    // attributes but no children of their own.
    if (state.depth < widget_xml_detail::kMaxWidgetDepth) {
        createXmlChildren(xmlPath, element);
    } else if (element->FirstChildElement() != nullptr && !state.depthReported) {
        state.depthReported = true;
        ofLog(OF_LOG_ERROR, fmt::format("layout file {}: widgets nest deeper than {}; deeper ones skipped", xmlPath,
                                        widget_xml_detail::kMaxWidgetDepth));
    }
    --state.depth;
    state.settle();
}

void Widget::readXmlAttributes(const std::string& xmlPath, const TiXmlElement* element)
{
    using widget_xml_detail::isTrue;

    // The include is loaded into this same widget first, so the attributes read below override
    // those of its root: with width 100 there and 200 here, the widget ends up 200 wide. Its
    // children are likewise added before this element's own.
    if (const char* include = element->Attribute("xml")) {
        std::string resolved = resolvePath(xmlPath, include);
        if (isContainedRelativePath(resolved))
            loadXmlFile(resolved);
        else
            ofLog(OF_LOG_ERROR, fmt::format("layout file {}: include {} leaves the layout folder; refused", xmlPath,
                                            include));
    }

    if (const char* name = element->Attribute("name"))
        setName(name);

    ofRectangle frame = getFrame();
    // Each default is the current value, so a missing attribute keeps what the include or the
    // constructor set.
    frame.x = xmlAttrFloat(element, "x", frame.x);
    frame.y = xmlAttrFloat(element, "y", frame.y);
    frame.width = xmlAttrFloat(element, "width", frame.width);
    frame.height = xmlAttrFloat(element, "height", frame.height);
    if (element->Attribute("scale") != nullptr) {
        float scale = xmlAttrFloat(element, "scale", 1.0f);
        transform_.setScale(ofPoint(scale, scale, 0.0f));
    }
    xmlFrame_ = frame;
    setFrame(frame);
    xmlScale_ = transform_.getScale();

    // Both coordinates are required; one alone is ignored. The z of 0 differs from
    // kAutomaticPivot, so the pivot stays where the layout puts it.
    if (element->Attribute("center_x") != nullptr && element->Attribute("center_y") != nullptr)
        transform_.setPivot(
            ofPoint(xmlAttrFloat(element, "center_x", 0.0f), xmlAttrFloat(element, "center_y", 0.0f), 0.0f));

    if (element->Attribute("visible") != nullptr)
        setVisible(xmlAttrInt(element, "visible", 1) != 0);
    // Assigned even when the attribute is absent, so a true value from the include is lost unless
    // this element repeats it.
    intermediate_ = isTrue(element, "intermediate");
    replaceable_ = isTrue(element, "replaceable");
    if (element->Attribute("additive_blending") != nullptr)
        additiveBlending_ = isTrue(element, "additive_blending");
    if (const char* color = element->Attribute("color"))
        setColor(parseHexColor(color, 0xFFFFFFFFu));
    if (element->Attribute("rotation") != nullptr)
        transform_.setRotation(Angle::fromDegrees(xmlAttrFloat(element, "rotation", 0.0f)));
    // Read after "visible", so a debug element is hidden even with visible="1".
    if (xmlAttrInt(element, "debug", 0) != 0)
        setVisible(false);
    anchor_ = parseAlign(xmlAttrString(element, "anchor", emptyString));
    // Any text but "v" means horizontal flow; without the attribute the direction is kept.
    if (const char* direction = element->Attribute("align_direction"))
        horizontalFlow_ = std::string(direction) != "v";
    if (const char* preload = element->Attribute("preload"))
        splitString(preloadNames_, preload, ",", true);
    if (const char* showIf = element->Attribute("show_if"))
        showIf_ = showIf;

    // Starts afresh, so a clip set by the include does not carry over. Then clip="0" switches
    // clipping off for the subtree, clip="1" alone clips to the bounds, and with "clip_rect" it
    // clips to the design screen or to the given rectangle.
    clipMode_ = kClipNone;
    if (element->Attribute("clip") != nullptr) {
        if (xmlAttrInt(element, "clip", 0) == 0) {
            clipMode_ = kClipOff;
        } else if (const char* clipRect = element->Attribute("clip_rect")) {
            if (std::string(clipRect) == "screen") {
                clipMode_ = kClipScreen;
            } else {
                clipMode_ = kClipRect;
                clipRect_ = rectFromString(clipRect);
            }
        } else {
            clipMode_ = kClipBounds;
        }
    }

    StringStringProperty::load(element);
}

void Widget::createXmlChildren(const std::string& xmlPath, const TiXmlElement* element)
{
    auto& state = widget_xml_detail::loadState();
    for (const TiXmlElement* childElement = element->FirstChildElement(); childElement != nullptr;
         childElement = childElement->NextSiblingElement()) {
        // The count is shared by the whole load with its includes, so once it is reached the
        // enclosing levels stop at their next child too.
        if (state.created >= widget_xml_detail::kMaxWidgetsPerLoad) {
            if (!state.countReported) {
                state.countReported = true;
                ofLog(OF_LOG_ERROR, fmt::format("layout file {}: more than {} widgets; the rest skipped", xmlPath,
                                                widget_xml_detail::kMaxWidgetsPerLoad));
            }
            break;
        }
        if (const char* condition = childElement->Attribute("create_if")) {
            // Bound to this widget, the future parent, since the child does not exist yet. A false
            // condition skips the element with everything below it.
            WidgetXmlSymbolResolver resolver(this);
            ConditionParser parser(&resolver);
            if (!parser.evaluate(condition))
                continue;
        }
        Widget* child = createByTag(childElement->ValueStr());
        // A tag the factory does not know is skipped with its subtree and not counted.
        if (child == nullptr)
            continue;
        ++state.created;
        int z = xmlAttrInt(childElement, "z", kDefaultXmlZ);
        // The child reads its own subtree before it is attached, so during that load it has not
        // yet been added to this widget. Ownership is set before addChild as well.
        child->loadFromXml(xmlPath, childElement);
        child->setOwnedByParent(true);
        addChild(child, z, false);
    }
    // The loop passes false for each child; this one call passes true after them all, and it is
    // reached also when the widget limit ended the loop early.
    addChild(nullptr, 0, true);
}
