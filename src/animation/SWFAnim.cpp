/*
 * Plays a looping animation whose frames are prebuilt widget trees, one visible at a time.
 * loadFromXml reads the events from the layout element, then the animation file, where loadFrame
 * makes a hidden child per frame and loadNodes fills it recursively with pictures placed by
 * swfNodeTransform. Textures come from the shared image cache through getTexture, which keeps one
 * entry per path for the destructor to give back. update turns the total elapsed time into a frame
 * index, swaps visibility and sends the events passed since the highest progress so far. Since
 * listeners may destroy the widget, update checks a liveness token after calls that can run
 * foreign code.
 */
#include "animation/SWFAnim.h"

#include "core/Angle.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "ui/JImage.h"
#include "ui/WidgetServices.h"
#include "ui/XmlDocumentCache.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <tinyxml.h>

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

} // namespace

SWFNodeTransform swfNodeTransform(const std::vector<float>& values)
{
    static const float identity[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    // Fewer than six numbers, as from a missing "matrix" attribute, give the identity: no offset,
    // no turn, scale 1.
    const float* m = values.size() >= 6 ? values.data() : identity;
    SWFNodeTransform out;
    out.position = ofPoint(m[4], m[5], 0.0f);
    double degrees = 0.0;
    if (m[2] >= -1.0f && m[2] <= 1.0f) {
        float r = -std::asin(m[2]);
        // The arcsine covers only -90 to 90 degrees; a negative m[0] means the turn lies in the
        // other half. For (-1, 0, 0, -1) r starts at 0 and becomes pi, so the result is 180
        // degrees.
        if (m[0] < 0.0f)
            r = 3.1415927f - r;
        degrees = r * kRadiansToDegrees;
    } else {
        // A scaled and turned node: the arcsine has no value here. The angle of
        // the first column agrees with it for unscaled matrices.
        degrees = std::atan2(static_cast<double>(m[1]), static_cast<double>(m[0])) * kRadiansToDegrees;
    }
    // A NaN in the matrix fails both range comparisons, goes through atan2 and ends here as 0.
    if (!std::isfinite(degrees))
        degrees = 0.0;
    out.degrees = Angle::fromDegrees(degrees).getDegrees();
    // Lengths of the pairs (a, c) and (b, d): (2, 0, 0, 3, 0, 0) gives scale 2 by 3. Being square
    // roots they are never negative, so a mirrored matrix loses its sign here.
    out.scale = ofPoint(std::sqrt(m[0] * m[0] + m[2] * m[2]), std::sqrt(m[1] * m[1] + m[3] * m[3]), 0.0f);
    return out;
}

// ---- events

SWFAnim::EventInfo::EventInfo() = default;

SWFAnim::EventInfo::~EventInfo() = default;

void SWFAnim::EventInfo::load(const TiXmlElement* element)
{
    id_ = xmlAttrString(element, "id", emptyString);
    percent_ = std::clamp(xmlAttrFloat(element, "percent", -1.0f), 0.0f, 1.0f);
    // A NaN compares false with both bounds and passes through the clamp, so it is caught
    // separately.
    if (std::isnan(percent_))
        percent_ = 0.0f;
    once_ = xmlAttrBool(element, "once", false);
    data_.reset();
    std::string text = xmlText(element, emptyString);
    if (!text.empty())
        data_ = std::make_unique<Json>(text);
}

void SWFAnim::EventInfo::fire(Widget* sender)
{
    if ((once_ && count_ > 0) || percent_ < 0.0f)
        return;
    // Counted before sending, because a listener may destroy the widget and this object with it;
    // no member is touched after the call.
    ++count_;
    sendNamedEvent(id_, EventValue(sender), EventValue(data_.get()));
}

// ---- the widget

SWFAnim::SWFAnim() = default;

SWFAnim::SWFAnim(const std::string& name) : Widget(name) {}

SWFAnim::~SWFAnim()
{
    // Comes first, so that an update still on the stack finds its token false when a listener
    // destroys the widget.
    endLiveness();
    if (ImageManager* cache = WidgetServices::imageCache()) {
        // The map has one entry per path however many nodes show the picture, which matches the
        // single getImage call made for it.
        for (auto& entry : textures_)
            cache->releaseImage(entry.first);
    }
    textures_.clear();
}

void SWFAnim::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // For "ui/intro/a.xml" the base folder is "ui/intro"; a path without a slash leaves it empty,
    // and texture names are then used as they are.
    size_t slash = xmlPath.rfind('/');
    baseFolder_ = slash == std::string::npos ? std::string() : xmlPath.substr(0, slash);
    std::string ani = xmlAttrString(element, "ani", emptyString);
    xmlAttrBool(element, "autoPlay", true); // accepted; playback does not depend on it

    for (const TiXmlElement* child = element->FirstChildElement("Event"); child != nullptr;
         child = child->NextSiblingElement("Event")) {
        auto info = std::make_unique<EventInfo>();
        info->load(child);
        if (!info->getId().empty() && info->getPercent() >= 0.0f)
            events_.push_back(std::move(info));
    }

    if (ani.empty())
        return;
    std::string resolved = resolvePath(xmlPath, ani);
    // Checked after resolving, so that ".." steps in "ani" are judged by where they lead. The
    // events read above stay even when the animation is refused.
    if (!isContainedRelativePath(resolved)) {
        ofLog(OF_LOG_ERROR, fmt::format("layout file {}: animation {} leaves the data folder; refused", xmlPath, ani));
        return;
    }
    bool parsed = false;
    WidgetServices* services = WidgetServices::instance();
    TiXmlDocument* document =
        XmlDocumentCache::getDocument(services != nullptr ? services->getAspectPath(resolved) : resolved, parsed);
    const TiXmlElement* root = parsed && document != nullptr ? document->RootElement() : nullptr;
    if (root == nullptr)
        return;

    aniName_ = resolved;
    // The node budget is per file, so it starts anew before the frames are built.
    nodesBuilt_ = 0;
    if (const TiXmlElement* frames = root->FirstChildElement("Frames")) {
        for (const TiXmlElement* frame = frames->FirstChildElement("Frame"); frame != nullptr;
             frame = frame->NextSiblingElement("Frame"))
            loadFrame(frame);
    }
    framesPerSecond_ = xmlTextFloat(root->FirstChildElement("FPS"), 30.0f);
    currentFrame_ = 0;
    // loadFrame leaves each frame hidden; showing the first one matches currentFrame_ 0, which
    // update relies on when it hides the old frame.
    if (!frames_.empty())
        if (Widget* first = frames_.front().get())
            first->setVisible(true);
}

void SWFAnim::loadFrame(const TiXmlElement* element)
{
    auto* frame = new Widget(xmlAttrString(element, "id", emptyString));
    frame->setOwnedByParent(true);
    loadNodes(element, frame, 1);
    frame->setVisible(false);
    addChild(frame, 0, true);
    // The parent owns the frame and this list holds it weakly, so a frame destroyed elsewhere
    // reads as null and keeps its index.
    frames_.emplace_back(frame);
}

void SWFAnim::loadNodes(const TiXmlElement* element, Widget* parent, int depth)
{
    for (const TiXmlElement* node = element->FirstChildElement("Node"); node != nullptr;
         node = node->NextSiblingElement("Node")) {
        // Tested per node, not on entry: the frame's direct nodes are depth 1, so a tree of
        // exactly 32 levels is built whole and logs nothing.
        if (depth > kMaxNodeDepth) {
            if (!depthCutLogged_) {
                depthCutLogged_ = true;
                ofLog(OF_LOG_ERROR, fmt::format("animation {}: nodes nested deeper than {} levels are not built",
                                                aniName_, kMaxNodeDepth));
            }
            return;
        }
        // The budget is shared by the whole recursion and all frames of the file. Once it is
        // spent, later calls also stop at their first node, and the flag keeps that to one log
        // line.
        if (nodesBuilt_ >= kMaxNodes) {
            if (!countCutLogged_) {
                countCutLogged_ = true;
                ofLog(OF_LOG_ERROR,
                      fmt::format("animation {}: more than {} nodes; the rest are not built", aniName_, kMaxNodes));
            }
            return;
        }
        ++nodesBuilt_;

        auto* image = new JImage(xmlAttrString(node, "name", emptyString));
        image->setOwnedByParent(true);
        image->setColor(xmlAttrUInt(node, "color", 0xFFFFFFFFu));
        std::string texture = xmlAttrString(node, "texture", emptyString);
        if (!texture.empty()) {
            std::string path = baseFolder_.empty() ? texture : joinPath(baseFolder_, texture);
            // The texture name is tested for a leading slash by itself, since path may already
            // have the base folder in front of it.
            if (texture[0] == '/' || !isContainedRelativePath(path)) {
                ofLog(OF_LOG_ERROR,
                      fmt::format("animation {}: texture {} leaves the data folder; refused", aniName_, texture));
            } else if (ScalingImage* picture = getTexture(path)) {
                // A node is as large as its picture.
                image->setAutoSize(true);
                image->setImage(picture);
            }
        }
        std::vector<float> matrix;
        parseFloatVector(xmlAttrString(node, "matrix", emptyString), matrix);
        SWFNodeTransform transform = swfNodeTransform(matrix);
        image->setPosition(transform.position);
        image->setRotation(Angle::fromDegrees(transform.degrees));
        image->setScale(transform.scale);
        image->setPivot(ofPoint(0.0f, 0.0f, 0.0f));
        // All at z 0: the order stays the file's; one sort after the loop.
        parent->addChild(image, 0, false);
        loadNodes(node, image, depth + 1);
    }
    // Adds no child: the null with the last argument true asks for the sort the calls above put
    // off.
    parent->addChild(nullptr, 0, true);
}

ScalingImage* SWFAnim::getTexture(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto found = textures_.find(path);
    if (found != textures_.end())
        return found->second;
    ImageManager* cache = WidgetServices::imageCache();
    if (cache == nullptr)
        return nullptr;
    // A failed load is not remembered, so the next node naming the same path asks the cache again.
    ScalingImage* image = cache->getImage(path);
    if (image != nullptr)
        textures_.emplace(path, image);
    return image;
}

double SWFAnim::frameRate() const
{
    return std::isfinite(framesPerSecond_) && framesPerSecond_ > 0.0f ? framesPerSecond_ : 30.0;
}

void SWFAnim::update(JTime dt)
{
    // Taken before the base update, which may run code that destroys this widget; the token
    // outlives it and can still be read.
    std::shared_ptr<const bool> alive = livenessToken();
    Widget::update(dt);
    if (!*alive || frames_.empty())
        return;
    elapsed_ += dt;
    const size_t count = frames_.size();
    // Elapsed seconds times the rate in double precision, truncated: ten
    // frames a second reach frame 10 at exactly one second.
    double position = std::floor(elapsed_.seconds() * frameRate());
    size_t index = 0;
    // Total frames passed, wrapped to the frame count: at 30 a second with 45 frames, 2 seconds
    // give 60 and index 15. The remainder is taken in floating point, so a very large position is
    // never cast to an integer before it is wrapped.
    if (std::isfinite(position) && position > 0.0)
        index = static_cast<size_t>(std::fmod(position, static_cast<double>(count)));
    if (index != currentFrame_) {
        if (Widget* shown = frames_[currentFrame_].get())
            shown->setVisible(false);
        if (Widget* next = frames_[index].get())
            next->setVisible(true);
        currentFrame_ = static_cast<unsigned>(index);
    }
    // Without a usable rate the length is endless and every progress is 0.
    bool rated = std::isfinite(framesPerSecond_) && framesPerSecond_ > 0.0f;
    float progress = rated ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
    // lastProgress_ only grows, so once the loop wraps back to index 0 nothing is sent until it is
    // exceeded; this confines events to the first pass.
    if (progress <= lastProgress_)
        return;
    float last = lastProgress_;
    lastProgress_ = progress;
    for (size_t i = 0; i < events_.size(); ++i) {
        EventInfo& info = *events_[i];
        // Open below and closed above, so skipped frames lose no event and none is sent twice: a
        // step from 0.2 to 0.5 sends 0.3 and 0.5 but not 0.2. The start value -1 lets events at 0
        // go out in the first update.
        if (last < info.getPercent() && info.getPercent() <= progress) {
            info.fire(this);
            if (!*alive)
                return; // a listener took the widget away
        }
    }
}

void SWFAnim::describe(std::string& out) const
{
    Widget::describe(out);
    out += " frame=" + std::to_string(currentFrame_) + "/" + std::to_string(frames_.size());
}
