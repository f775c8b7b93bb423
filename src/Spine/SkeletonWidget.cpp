/*
 * Shows a skeleton animation as a widget. Loading from XML only records paths, base scale and the
 * scenario; the runtime objects are built in willAppear, just before the scenario's commands run,
 * and freed in didDisappear. Commands, from the scenario or from the JSON of the listened event,
 * act on one animation track. Each update advances and applies that state to the bones, and draw
 * turns the slots' attachments into textured quads. Calls that need the runtime objects do nothing
 * while these are absent.
 */
#include "Spine/SkeletonWidget.h"

#include "Spine/SpineTexture.h"
#include "Spine/runtime/AnimationState.h"
#include "Spine/runtime/AnimationStateData.h"
#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/Runtime.h"
#include "Spine/runtime/Skeleton.h"
#include "Spine/runtime/SkeletonData.h"
#include "Spine/runtime/SkeletonJson.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofStyle.h"
#include "graphics/ScreenScaler.h"
#include "screens/ScreenServices.h"

#include <tinyxml.h>

#include <cmath>
#include <fmt/format.h>

namespace {

// The runtime's file and page-texture hooks, over the device and the image
// cache; set before every load, so that nothing else's hooks are in place.
void installRuntimeHooks()
{
    skel::Hooks hooks;
    hooks.readFile = [](const std::string& path, std::string& out) {
        Device* device = Device::instance();
        // An empty file counts as a failed read, just like a missing one.
        return device != nullptr && device->readResource(path, out) && !out.empty();
    };
    hooks.createTexture = [](skel::AtlasPage& page, const std::string& path) {
        auto texture = std::make_unique<SpineTexture>(path);
        // Without a picture the page gets no rendererObject, and draw then leaves its quads
        // untextured.
        if (texture->getImage() == nullptr)
            return;
        TextureData& data = texture->getImage()->getTextureReference().getTextureData();
        page.width = static_cast<int>(data.width);
        page.height = static_cast<int>(data.height);
        // Ownership passes to the page here; the disposeTexture hook deletes the object again.
        page.rendererObject = texture.release();
    };
    hooks.disposeTexture = [](skel::AtlasPage& page) {
        delete static_cast<SpineTexture*>(page.rendererObject);
        page.rendererObject = nullptr;
    };
    skel::setHooks(std::move(hooks));
}

// Turns a 0 to 1 colour value into a byte, dropping the fraction: 0.5 gives 127. The negated test
// also sends NaN to 0, and both limits are handled before the cast, which is undefined for values
// out of range.
uint8_t channel(float value)
{
    float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

} // namespace

SkeletonWidget::SkeletonWidget()
{
    skel::setYDown(true);
}

SkeletonWidget::SkeletonWidget(const std::string& name) : Widget(name)
{
    skel::setYDown(true);
}

SkeletonWidget::~SkeletonWidget()
{
    // Covers a widget destroyed without passing through didDisappear.
    freeSkeleton();
}

void SkeletonWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // While a skeleton is loaded its paths, scale and scenario stay as they are; only the base
    // widget part is read again.
    if (element == nullptr || skeleton_ != nullptr)
        return;
    const char* atlas = element->Attribute("atlas");
    const char* data = element->Attribute("data");
    atlasPath_ = atlas != nullptr && *atlas != '\0' ? ScreenServices::resolutionPath(atlas, 0) : std::string();
    dataAttribute_ = data != nullptr ? data : "";
    dataPath_ = dataAttribute_.empty() ? std::string() : ScreenServices::dataPath(dataAttribute_);
    double baseScale = 1.0;
    // A missing, malformed or non-finite value falls back to 1. Zero is accepted here and handled
    // in draw.
    if (element->QueryDoubleAttribute("base_scale", &baseScale) == TIXML_SUCCESS && std::isfinite(baseScale))
        baseScale_ = static_cast<float>(baseScale);
    else
        baseScale_ = 1.0f;
    const TiXmlElement* scenario = element->FirstChildElement("Scenario");
    if (scenario != nullptr && scenario->GetText() != nullptr && *scenario->GetText() != '\0')
        scenario_ = std::make_unique<Json>(scenario->GetText());
}

void SkeletonWidget::loadSkeleton()
{
    if (atlasPath_.empty() || dataPath_.empty())
        return;
    if (atlas_ != nullptr)
        freeSkeleton();
    installRuntimeHooks();
    atlas_ = skel::Atlas::readFile(atlasPath_);
    skel::SkeletonJson reader(atlas_.get());
    skeletonData_ = reader.readSkeletonDataFile(dataPath_);
    // Either part failing frees both, so the widget holds a complete set of runtime objects or
    // none.
    if (atlas_ == nullptr || skeletonData_ == nullptr) {
        freeSkeleton();
        return;
    }
    stateData_ = std::make_unique<skel::AnimationStateData>(*skeletonData_);
    skeleton_ = std::make_unique<skel::Skeleton>(*skeletonData_);
    state_ = std::make_unique<skel::AnimationState>(*stateData_);
    state_->rendererObject = this;
    // The callback captures this widget, which owns state_, so freeing the state also ends the
    // callback.
    state_->setListener([this](skel::AnimationState&, int, skel::AnimationState::EventType type,
                            const skel::KeyedEvent* event) {
        if (type == skel::AnimationState::EventType::Event && event != nullptr && event->data != nullptr)
            sendKeyedEvent(event->data->name, event->data->stringValue);
    });
    applyFlip();
    // Comes after applyFlip, since the setup pose restored there may place the root elsewhere.
    if (skel::Bone* root = skeleton_->getRootBone())
        root->x = 0.0f;
    // Gives the bones world positions at once, so a draw before the first update has something
    // valid to read.
    skeleton_->updateWorldTransform();
    std::size_t bones = skeletonData_->getBones().size();
    Device* device = Device::instance();
    // The argument is eight times the bone count, 160 for 20 bones. Without bones or a device the
    // buffer stays null and draw returns early.
    if (bones > 0 && device != nullptr)
        vertexBuffer_.reset(device->createVertexBuffer(static_cast<unsigned>(bones * 8)));
}

// Releases users before what they were built from: the state before its data, the skeleton before
// the skeleton data, and the atlas, whose pages the attachments point to, after both. Resetting an
// empty pointer does nothing, so repeated calls and half-finished loads are fine.
void SkeletonWidget::freeSkeleton()
{
    state_.reset();
    stateData_.reset();
    skeleton_.reset();
    skeletonData_.reset();
    atlas_.reset();
    vertexBuffer_.reset();
}

void SkeletonWidget::sendKeyedEvent(const std::string& name, const std::string& text)
{
    sendNamedEvent(name, EventValue(static_cast<Widget*>(this)), EventValue(text));
}

// A flip set before loading is kept by Flip and reaches the skeleton when loadSkeleton calls this.
// On a loaded skeleton the reset to the setup pose lasts until the next update applies the
// animation again.
void SkeletonWidget::applyFlip()
{
    if (skeleton_ == nullptr)
        return;
    skeleton_->flipX = getFlipX();
    skeleton_->flipY = getFlipY();
    skeleton_->setToSetupPose();
}

void SkeletonWidget::setFlip(bool x, bool y)
{
    Flip::setFlip(x, y);
    applyFlip();
}

void SkeletonWidget::setFlipX(bool x)
{
    Flip::setFlipX(x);
    applyFlip();
}

void SkeletonWidget::setFlipY(bool y)
{
    Flip::setFlipY(y);
    applyFlip();
}

// A call made before the skeleton is loaded is dropped, not remembered for later.
void SkeletonWidget::play(const std::string& name, bool loop)
{
    if (!name.empty() && state_ != nullptr)
        state_->setAnimation(trackIndex_, name, loop);
}

void SkeletonWidget::runCommands(Json* commands)
{
    if (commands == nullptr)
        return;
    JsonNode root = commands->root();
    for (JsonNode command = root.firstChild(); !command.isNull(); command.next())
        runCommand(command);
}

// Runs one command chosen by its "id"; an unknown id does nothing.
void SkeletonWidget::runCommand(const JsonNode& command)
{
    std::string id = command.get("id").asString();
    std::string animation = command.get("ani").asString();
    JsonNode loopNode = command.get("loop");
    // Only a JSON boolean can switch looping on; a number or string such as 1 or "true" leaves it
    // off.
    bool loop = loopNode.type() == JSON_BOOL && loopNode.asBool();
    if (id == "play") {
        play(animation, loop);
    } else if (id == "add") {
        if (animation.empty() || state_ == nullptr)
            return;
        float delay = command.get("delay").asFloatOr(0.0f);
        state_->addAnimation(trackIndex_, animation, loop, std::isfinite(delay) ? delay : 0.0f);
    } else if (id == "clear") {
        if (state_ != nullptr)
            state_->clearTrack(trackIndex_);
    } else if (id == "flip") {
        JsonNode x = command.get("x");
        JsonNode y = command.get("y");
        // An axis that is not given keeps its current flip, so a command with only "x" leaves y
        // alone.
        setFlip(x.isNull() ? getFlipX() : x.asBool(), y.isNull() ? getFlipY() : y.asBool());
    } else if (id == "timeScale") {
        // A missing scale keeps the current one, and a non-finite one is ignored so that it cannot
        // spoil the animation time.
        float scale = command.get("scale").asFloatOr(timeScale_);
        if (std::isfinite(scale))
            timeScale_ = scale;
    }
}

void SkeletonWidget::willAppear()
{
    Widget::willAppear();
    subscribe(listenedEvent_);
    // Must precede the scenario, whose play and add commands need state_.
    loadSkeleton();
    runCommands(scenario_.get());
}

// Stops listening but keeps the skeleton, which can still be drawn until didDisappear frees it.
void SkeletonWidget::willDisappear()
{
    unsubscribeAll();
    Widget::willDisappear();
}

void SkeletonWidget::didDisappear()
{
    freeSkeleton();
    Widget::didDisappear();
}

bool SkeletonWidget::onEvent(const Event& event)
{
    if (!listenedEvent_.empty() && event.name == listenedEvent_ && event.data.json() != nullptr)
        runCommands(event.data.json());
    // The result is false even when commands were run.
    return false;
}

void SkeletonWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (skeleton_ == nullptr || state_ == nullptr)
        return;
    float seconds = static_cast<float>(elapsed.seconds());
    skeleton_->update(seconds);
    // The time scale affects the animation state only: at 0.5, a frame of 0.1 s moves the
    // animation by 0.05 s while the skeleton gets the full 0.1 s.
    state_->update(seconds * timeScale_);
    state_->apply(*skeleton_);
    // Has to follow apply, because draw takes its corners from the world transforms and would
    // otherwise show the previous pose.
    skeleton_->updateWorldTransform();
}

void SkeletonWidget::draw()
{
    if (vertexBuffer_ == nullptr || skeleton_ == nullptr)
        return;
    ofSetColor(255, 255, 255, 255);
    ofColor tint = ofGetStyle().tint;

    quad_ = BatchQuad();
    float pixelScale = ScreenScaler::instance().getPixelScale();
    // A pixel scale of 2 with a base scale of 4 gives 0.5; a base scale of 0 draws at 1 instead of
    // dividing by zero.
    float scale = baseScale_ == 0.0f ? 1.0f : pixelScale / baseScale_;
    blendMode_ = 0;

    float vertices[8];
    for (const skel::Slot& slot : skeleton_->getSlots()) {
        const skel::RegionAttachment* attachment = slot.getAttachment();
        if (attachment == nullptr)
            continue;
        uint8_t r = channel(skeleton_->r * slot.r * tint.r);
        uint8_t g = channel(skeleton_->g * slot.g * tint.g);
        uint8_t b = channel(skeleton_->b * slot.b * tint.b);
        uint8_t a = channel(skeleton_->a * slot.a * tint.a);
        attachment->computeWorldVertices(*slot.bone, vertices);

        SpineTexture* texture =
            attachment->page != nullptr ? static_cast<SpineTexture*>(attachment->page->rendererObject) : nullptr;
        ScalingImage* image = texture != nullptr ? texture->getImage() : nullptr;
        float texelWidth = 1.0f;
        float texelHeight = 1.0f;
        if (image != nullptr) {
            // Reloaded before its size is read, because the texture coordinates below are
            // multiplied by that size.
            if (!image->getTextureReference().isAllocated())
                image->reload();
            TextureData& data = image->getTextureReference().getTextureData();
            texelWidth = data.width;
            texelHeight = data.height;
            quad_.texture = image;
        } else {
            quad_.texture = nullptr;
        }
        for (int corner = 0; corner < 4; ++corner) {
            BatchVertex& vertex = quad_.vertices[corner];
            // Corners are stored as x, y pairs, so corner 2 sits at indices 4 and 5; uvs uses the
            // same layout.
            vertex.x = vertices[corner * 2] * scale;
            vertex.y = vertices[corner * 2 + 1] * scale;
            vertex.r = r;
            vertex.g = g;
            vertex.b = b;
            vertex.a = a;
            vertex.u = attachment->uvs[corner * 2] * texelWidth;
            vertex.v = attachment->uvs[corner * 2 + 1] * texelHeight;
        }

        int blend = static_cast<int>(slot.data->blend);
        if (blend != blendMode_) {
            // Quads already queued belong to the previous blend mode and must go out before it
            // changes.
            vertexBuffer_->flush();
            blendMode_ = blend;
            if (blend == static_cast<int>(skel::BlendMode::Additive))
                ofEnableAdditiveBlending();
            else
                ofEnableAlphaBlending();
        }
        vertexBuffer_->addQuad(quad_);
    }
    vertexBuffer_->flush();
    // Restored after the last flush, so that an additive last slot does not affect what is drawn
    // next.
    ofEnableAlphaBlending();
}

std::string SkeletonWidget::getCurrentAnimation() const
{
    const skel::TrackEntry* entry = state_ != nullptr ? state_->getCurrent(trackIndex_) : nullptr;
    return entry != nullptr && entry->animation != nullptr ? entry->animation->name : std::string();
}

// Adds the data attribute as written in the layout, the animation and its time to three decimals,
// with "-" for each one that is absent.
void SkeletonWidget::describe(std::string& out) const
{
    Widget::describe(out);
    const skel::TrackEntry* entry = state_ != nullptr ? state_->getCurrent(trackIndex_) : nullptr;
    std::string animation = entry != nullptr && entry->animation != nullptr ? entry->animation->name : "-";
    std::string time = entry != nullptr ? fmt::format("{:.3f}", entry->time) : "-";
    out += " skeleton=" + (dataAttribute_.empty() ? std::string("-") : dataAttribute_) + " anim=" + animation +
           " time=" + time;
}
