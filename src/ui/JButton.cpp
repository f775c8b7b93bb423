/*
 * Turns touches, hovering and calls from code into the button's picture, press animation, glow and
 * click actions. loadFromXml fills stateImagePaths_, loadResources turns those paths into pictures
 * in stateImages_, and showStateImage shows the one for currentState_. A press runs through
 * touchDown, touchMoved and touchUp or touchCancelled, which share pressed_; touchUp calls click
 * when the finger is still inside. overlayMode_ decides whether the press visual is an extra child
 * image or a pair of animations. heldImages_ records what was taken from the image cache, so that
 * unloadResources can give it back.
 */
#include "ui/JButton.h"

#include "animation/AnimationController.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/JEvent.h"
#include "core/MessageQueue.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ofGraphics.h"
#include "platform/audio/SoundManager.h"
#include "resources/ImageManager.h"
#include "ui/Layout.h"
#include "ui/WidgetDump.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <algorithm>

#include <fmt/format.h>
#include <tinyxml.h>

const std::string JButton::kStateNormal;
const std::string JButton::kStatePressed = "pressed";
const std::string JButton::kStateDisabled = "disabled";
const std::string JButton::kStateSelected = "selected";
const std::string JButton::kDownAnimationName = "button_down_effect";
const std::string JButton::kUpAnimationName = "button_up_effect";
const std::string JButton::kDownAnimationFile = "interface/button_down_effect.xml";
const std::string JButton::kUpAnimationFile = "interface/button_up_effect.xml";
const std::string JButton::kUserInteractionEvent = "e_user_interaction";
const std::string JButton::kHoverSoundProperty = "sfx_btn_hover";

namespace jbutton_detail {

// The glow rises over 0.4 s of hovering and falls over 0.5 s.
constexpr float kGlowRisePerSecond = 2.5f;
constexpr float kGlowFallPerSecond = 2.0f;
// The share of the widget's alpha the full glow adds.
constexpr float kGlowStrength = 0.3f;

// A layout file's picture path made relative to the data root; empty (with a
// log line) for one that leaves the data folder.
std::string buttonImagePath(const std::string& xmlPath, const std::string& value)
{
    std::string resolved = resolvePath(xmlPath, value);
    // The resolved path is tested, not the raw attribute: what counts is where the file ends up,
    // not how the layout wrote it.
    if (isContainedRelativePath(resolved))
        return resolved;
    ofLog(OF_LOG_ERROR, fmt::format("layout file {}: button image {} leaves the data folder; refused", xmlPath, value));
    return std::string();
}

} // namespace jbutton_detail

JButton::JButton() = default;

JButton::JButton(const std::string& name) : JImage(name) {}

JButton::~JButton()
{
    endLiveness();
    // The overlay of an unfinished press is not owned by the tree.
    if (pressedOverlay_ != nullptr)
        pressedOverlay_->detachFromParent();
}

// ---- loading

void JButton::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    // The picture attributes of a plain image are not read: the button has its own.
    Widget::loadFromXml(xmlPath, element);
    ofRectangle frame = getFrame();
    // Both extents must be zero; a frame with just one of them zero does not switch auto size on
    // here.
    if (frame.width == 0.0f && frame.height == 0.0f)
        setAutoSize(true);
    if (element == nullptr)
        return;

    std::string image = xmlAttrString(element, "image", emptyString);
    if (!image.empty()) {
        std::string path = jbutton_detail::buttonImagePath(xmlPath, image);
        if (!path.empty())
            stateImagePaths_.emplace(kStateNormal, path);
    }
    std::string pressedImage = xmlAttrString(element, "pressed", emptyString);
    if (!pressedImage.empty()) {
        std::string path = jbutton_detail::buttonImagePath(xmlPath, pressedImage);
        if (!path.empty())
            stateImagePaths_.emplace(kStatePressed, path);
        // The attribute alone selects overlay mode, even when its path was refused.
        overlayMode_ = true;
    }
    if (const char* sound = element->Attribute("sound"))
        clickSound_ = sound;
    if (const char* hoverable = element->Attribute("hoverable"))
        hoverable_ = ofToInt(hoverable) != 0;
    readCommandsFromXml("Click", element, clickCommands_);
    // Must follow the attributes: a State named "pressed" replaces the path of the "pressed"
    // attribute and turns overlay mode off again, so the press animations are used instead.
    readStates(xmlPath, element);
    makePressAnimation(kDownAnimationName, kDownAnimationFile, downAnimation_);
    makePressAnimation(kUpAnimationName, kUpAnimationFile, upAnimation_);
    setFlip(xmlAttrBool(element, "flip_x", false), xmlAttrBool(element, "flip_y", false));
    readEventsFromXml(events_, element, EventValue(this));
    readMessages(element);
}

void JButton::readStates(const std::string& xmlPath, const TiXmlElement* element)
{
    for (const TiXmlElement* state = element->FirstChildElement("State"); state != nullptr;
         state = state->NextSiblingElement("State")) {
        std::string name = xmlAttrString(state, "name", emptyString);
        const char* image = state->Attribute("image");
        // The normal state has the empty name, so a State element cannot set it; its picture comes
        // from the "image" attribute or from setImage.
        if (name.empty() || image == nullptr)
            continue;
        std::string path = jbutton_detail::buttonImagePath(xmlPath, image);
        if (path.empty())
            continue;
        stateImagePaths_[name] = path;
        if (name == kStatePressed)
            overlayMode_ = false;
    }
}

void JButton::readMessages(const TiXmlElement* element)
{
    // Starting empty keeps a second load from doubling the entries.
    messages_.clear();
    for (const TiXmlElement* message = element->FirstChildElement("Message"); message != nullptr;
         message = message->NextSiblingElement("Message")) {
        const char* name = message->Attribute("name");
        const char* value = message->Attribute("value");
        if (name != nullptr && value != nullptr)
            messages_.emplace_back(name, value);
    }
}

void JButton::makePressAnimation(const std::string& name, const std::string& file,
                                 WeakRef<AnimationController>& slot)
{
    // An animation declared in the layout wins over the default file. The same search lets a
    // repeated call, as from enableEffects, find the controller added earlier instead of making
    // another.
    if (AnimationController* declared = findAnimation(name, false)) {
        slot.reset(declared);
        return;
    }
    auto* controller = new AnimationController(name);
    controller->setXmlFile(file);
    controller->loadPendingXml();
    // The parent owns the controller from here on; the slot refers to it only weakly.
    controller->setOwnedByParent(true);
    addChild(controller, kDefaultXmlZ, true);
    controller->willAppear();
    slot.reset(controller);
}

void JButton::enableEffects()
{
    pressEffects_ = true;
    // A button built in code has not run loadFromXml and so has no controllers until this point.
    makePressAnimation(kDownAnimationName, kDownAnimationFile, downAnimation_);
    makePressAnimation(kUpAnimationName, kUpAnimationFile, upAnimation_);
}

AnimationController* JButton::findAnimation(const std::string& name, bool recursive)
{
    return dynamic_cast<AnimationController*>(findChild(name, recursive));
}

AnimationController* JButton::getDownAnimation() const
{
    return downAnimation_.get();
}

AnimationController* JButton::getUpAnimation() const
{
    return upAnimation_.get();
}

// ---- life cycle

void JButton::willAppear()
{
    Widget::willAppear();
    showStateImage();
    // Undoes any factor left over from the last time on screen.
    pressScale_ = ofPoint(1.0f, 1.0f, 0.0f);
}

void JButton::didDisappear()
{
    Widget::didDisappear();
    pressed_ = false;
}

void JButton::update(JTime elapsed)
{
    // While the button is disabled the glow neither rises nor falls but keeps its value.
    if (hoverable_ && enabled_) {
        if (hovered_) {
            WidgetServices* services = WidgetServices::instance();
            ofPoint pointer;
            if (services != nullptr)
                services->getLastTouch(pointer);
            // touchHover sets the flag; testing it again at each update against the last touch
            // point ends the glow even when no further hover call arrives.
            hovered_ = isInsideBounds(getWorldToLocalMatrix().applyToPoint(pointer));
        }
        float rate = hovered_ && hoverEffects_ ? jbutton_detail::kGlowRisePerSecond : -jbutton_detail::kGlowFallPerSecond;
        // After 0.1 s of hovering the glow has gained 0.25, and 0.1 s without it takes 0.2 away;
        // the clamp keeps it within 0 to 1.
        glow_ = std::clamp(glow_ + rate * static_cast<float>(elapsed.seconds()), 0.0f, 1.0f);
    }
    Widget::update(elapsed);
}

void JButton::draw()
{
    JImage::draw();
    if (!hoverable_ || glow_ <= 0.001f)
        return;
    // Full glow on an opaque button gives 1 × 0.3 × 255 = 76.5, cut to 76; glow 0.5 at alpha 128
    // gives 19.
    int alpha = static_cast<int>(glow_ * jbutton_detail::kGlowStrength * static_cast<float>((getColor() >> 24) & 0xFFu));
    ofBlendMode before = ofGetBlendMode();
    ofPushTint(255, 255, 255, alpha);
    ofEnableAdditiveBlending();
    JImage::draw();
    // An additive button stays additive for its children.
    if (before != OF_BLENDMODE_ADD)
        ofEnableAlphaBlending();
    ofPopTint();
}

void JButton::beginRender()
{
    // The product is in force only during the base call: a scale of 2 with a press factor of 0.9
    // draws at 1.8, and 2 is put back afterwards. Without that, the factor would pile up frame by
    // frame.
    scaleBeforeRender_ = getScale();
    setScale(ofPoint(scaleBeforeRender_.x * pressScale_.x, scaleBeforeRender_.y * pressScale_.y,
                     scaleBeforeRender_.z * pressScale_.z));
    Widget::beginRender();
    setScale(scaleBeforeRender_);
}

void JButton::childResized()
{
    Widget::childResized();
    // The size from the layout is tested, not the current one, which earlier fitting may already
    // have changed.
    ofRectangle xmlFrame = getXmlFrame();
    if (xmlFrame.width == 0.0f && xmlFrame.height == 0.0f)
        fitToChildren(false);
}

bool JButton::isSelectable() const
{
    // enabled_ plays no part: a disabled button whose ancestors are all visible still answers
    // true.
    for (const Widget* widget = this; widget != nullptr; widget = widget->getParent()) {
        if (!widget->isVisible())
            return false;
    }
    return true;
}

void JButton::describe(std::string& out) const
{
    auto normal = stateImagePaths_.find(kStateNormal);
    out += " image=" + (normal != stateImagePaths_.end() ? normal->second : std::string());
    if (!currentState_.empty())
        out += " state=" + currentState_;
    if (!enabled_)
        out += " enabled=0";
    if (glow_ > 0.0f)
        out += " glow=" + dumpNumber(glow_);
    // The mark needs a load that failed at some time and a state that still lacks its picture, so
    // it goes away once a later load fills the gap.
    if (missingReported_) {
        for (const auto& [state, path] : stateImagePaths_) {
            if (!path.empty() && stateImages_.find(state) == stateImages_.end()) {
                out += " missing=1";
                break;
            }
        }
    }
}

// ---- touches

bool JButton::isInsideBounds(const ofPoint& local) const
{
    ofRectangle bounds = getBounds();
    return local.x > bounds.x && local.y > bounds.y && local.x < bounds.x + bounds.width &&
           local.y < bounds.y + bounds.height;
}

bool JButton::hasPressAnimations() const
{
    return pressEffects_ && downAnimation_ && upAnimation_;
}

void JButton::playUpAnimation()
{
    if (!hasPressAnimations())
        return;
    // Stopped first, so that the two animations do not run against each other.
    downAnimation_->stop(true);
    upAnimation_->play(true);
}

void JButton::showReleaseVisual()
{
    if (!overlayMode_) {
        playUpAnimation();
        return;
    }
    // The overlay may already be gone, for instance when a click command called setState; then
    // only the state's picture is shown again.
    if (pressedOverlay_ != nullptr)
        removePressedOverlay();
    else
        showStateImage();
}

void JButton::dropPressOverlay()
{
    // Any state but "disabled" falls back to normal here, "selected" included.
    if (currentState_ != kStateDisabled)
        currentState_ = kStateNormal;
    removePressedOverlay();
}

bool JButton::touchDown(const ofPoint& point)
{
    // A child that takes the touch leaves the button unpressed.
    if (Widget::touchDown(point))
        return true;
    // Tested after the children, so the children of a disabled button still get their touches.
    if (!enabled_)
        return false;
    ofPoint local;
    if (!hitTest(point, local)) {
        pressed_ = false;
        return false;
    }
    pressed_ = true;
    if (overlayMode_) {
        // didDisappear ends a press without removing its overlay, so one may still exist. It is
        // used again, since a new one would free an image that may still be a child.
        if (pressedOverlay_ == nullptr)
            createPressedOverlay();
    } else if (downAnimation_ && pressEffects_) {
        downAnimation_->play(true);
    }
    return true;
}

void JButton::touchMoved(const ofPoint& point)
{
    // Without a press of its own the button passes the touch on to its base class; during a press
    // the base is not told. touchUp and touchCancelled follow the same rule.
    if (!pressed_ || !enabled_) {
        Widget::touchMoved(point);
        return;
    }
    ofPoint local;
    if (hitTest(point, local))
        return;
    // The press is lost for good, even when the finger comes back.
    pressed_ = false;
    if (overlayMode_)
        dropPressOverlay();
    else
        playUpAnimation();
}

void JButton::touchUp(const ofPoint& point)
{
    if (!pressed_ || !enabled_) {
        Widget::touchUp(point);
        return;
    }
    // Cleared before the click, so that commands, listeners and the delegate find the button
    // released.
    pressed_ = false;
    ofPoint local;
    if (hitTest(point, local))
        click();
    showReleaseVisual();
}

void JButton::touchCancelled(const ofPoint& point)
{
    if (!pressed_ || !enabled_) {
        Widget::touchCancelled(point);
        return;
    }
    pressed_ = false;
    showReleaseVisual();
}

bool JButton::touchHover(const ofPoint& point)
{
    if (!hoverEffects_)
        return false;
    ofPoint local;
    if (!hitTest(point, local)) {
        hovered_ = false;
        return false;
    }
    // The earlier value is kept so that the sound plays when the pointer enters, not at every
    // hover call.
    bool wasHovered = hovered_;
    hovered_ = true;
    if (!wasHovered && hoverable_)
        playSound(kHoverSoundProperty);
    return hoverable_;
}

void JButton::setHoverEnabled(bool enabled)
{
    hoverEffects_ = enabled;
    // The glow is not cut off: update lets it fall at its usual rate.
    if (!enabled)
        hovered_ = false;
}

// ---- the pressed overlay

void JButton::createPressedOverlay()
{
    pressedOverlay_ = std::make_unique<JImage>(kStatePressed);
    auto image = stateImages_.find(kStatePressed);
    // Without a pressed picture the overlay object exists but never joins the tree, so nothing
    // extra is drawn.
    if (image == stateImages_.end() || image->second == nullptr)
        return;
    pressedOverlay_->setImage(image->second);
    ofRectangle bounds = getBounds();
    // The overlay covers the button at the size it has when the press begins; a later resize does
    // not reach it.
    pressedOverlay_->setFrame(ofRectangle(0.0f, 0.0f, bounds.width, bounds.height));
    addChild(pressedOverlay_.get(), 0, true);
}

void JButton::removePressedOverlay()
{
    if (pressedOverlay_ != nullptr) {
        // The tree was given a plain pointer while pressedOverlay_ owns the image, so it must
        // leave the tree before it is freed.
        removeChild(pressedOverlay_.get());
        pressedOverlay_.reset();
    }
    showStateImage();
}

// ---- clicks

void JButton::click()
{
    if (overlayMode_)
        showStateImage();
    else
        playUpAnimation();

    WidgetServices* services = WidgetServices::instance();
    if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr)
        sounds->playSound(clickSound_, false);

    // A command, event listener or delegate may change or delete the button:
    // the commands run from a copy, and once the button is gone its remaining
    // steps are skipped; the interaction is still announced, without sender.
    WeakRef<JButton> self(this);
    std::vector<Command> commands = clickCommands_;
    for (const Command& command : commands)
        CommandDispatcher::instance().dispatch(command);
    // self is tested before events_ is read, because a listener may have deleted the button. The
    // index and the fresh size at each round also allow for a listener that changes the list.
    for (size_t i = 0; self && i < events_.size(); ++i)
        sendEvent(events_[i].get());
    // Fetched again, because the commands and listeners just run may have changed it.
    services = WidgetServices::instance();
    MessageQueue* queue = services != nullptr ? services->getMessageQueue() : nullptr;
    if (self && queue != nullptr) {
        for (const auto& [name, value] : messages_)
            queue->addMessage(name, value);
    }
    if (self)
        notifyDelegate();
    sendJEvent(kUserInteractionEvent, self ? EventValue(this) : EventValue(), "{}");
}

void JButton::notifyDelegate()
{
    if (JButtonDelegate* delegate = delegate_.get())
        delegate->buttonClicked(this);
}

void JButton::performClick()
{
    pressed_ = true;
    if (overlayMode_) {
        currentState_ = kStatePressed;
        showStateImage();
    } else if (downAnimation_ && pressEffects_) {
        downAnimation_->play(true);
    }
    click();
}

void JButton::playSound(const std::string& key)
{
    std::string name = getString(key, emptyString);
    if (name.empty())
        return;
    WidgetServices* services = WidgetServices::instance();
    if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr)
        sounds->playSound(name, false);
}

void JButton::addClickCommand(const std::string& word, const std::string& parameter, const std::string& handler)
{
    clickCommands_.emplace_back(word, std::vector<std::string>{parameter}, handler);
}

void JButton::setClickCommand(const std::string& word, const std::string& parameter, const std::string& handler)
{
    clickCommands_.clear();
    addClickCommand(word, parameter, handler);
}

// ---- states and pictures

void JButton::setState(const std::string& name)
{
    if (name == currentState_)
        return;
    // Dropping the overlay resets currentState_, so it has to happen before the new name is
    // stored.
    if (overlayMode_ && pressedOverlay_ != nullptr)
        dropPressOverlay();
    currentState_ = name;
    showStateImage();
}

bool JButton::hasStateImage(const std::string& name) const
{
    auto image = stateImages_.find(name);
    return image != stateImages_.end() && image->second != nullptr;
}

void JButton::showStateImage()
{
    // A state without a picture leaves the previous picture showing.
    auto image = stateImages_.find(currentState_);
    // The base method is named outright: the button's own setImage would store the picture as the
    // normal one and call this method again without end.
    if (image != stateImages_.end() && image->second != nullptr)
        JImage::setImage(image->second);
}

void JButton::setImage(ScalingImage* image)
{
    stateImages_[kStateNormal] = image;
    // With the path gone, loadResources does not fetch the old file again and unloadResources does
    // not drop the caller's picture. A cached picture it replaces stays in heldImages_ until the
    // unload.
    stateImagePaths_.erase(kStateNormal);
    showStateImage();
}

ScalingImage* JButton::getImage() const
{
    auto image = stateImages_.find(kStateNormal);
    return image != stateImages_.end() ? image->second : nullptr;
}

void JButton::loadResources(bool async)
{
    Widget::loadResources(async);
    ImageManager* cache = WidgetServices::imageCache();
    if (cache == nullptr)
        return;
    for (const auto& [state, path] : stateImagePaths_) {
        if (path.empty())
            continue;
        // An async call only warms the cache: it takes no picture, so stateImages_ stays as it is
        // until a call with async false.
        if (async) {
            cache->preloadImage(path, false, false, getPriority());
            continue;
        }
        auto held = heldImages_.find(state);
        if (held != heldImages_.end()) {
            // A picture already held for the same file is not taken twice, as unloadResources
            // gives each entry back only once.
            if (held->second.path == path)
                continue;
            // The state's file changed since its picture was taken: give that one back.
            cache->releaseImage(held->second.path);
            heldImages_.erase(held);
            stateImages_.erase(state);
        }
        ScalingImage* image = cache->getImage(path);
        if (image == nullptr) {
            // One flag serves all states, so only the first failure of a button is logged.
            if (!missingReported_) {
                missingReported_ = true;
                ofLog(OF_LOG_ERROR, fmt::format("button image {} cannot be loaded", path));
            }
            continue;
        }
        heldImages_[state] = HeldImage{path, image};
        // emplace does not overwrite: a picture already set for the state stays in use, while the
        // loaded one is still recorded as held and given back later.
        stateImages_.emplace(state, image);
    }
}

void JButton::unloadResources()
{
    // Every picture taken is given back, also one a picture set by code
    // replaced; the picture shown goes with it rather than stay behind freed.
    ScalingImage* shown = getImageRegion().getImage();
    bool shownGiven = false;
    if (ImageManager* cache = WidgetServices::imageCache()) {
        for (const auto& [state, held] : heldImages_) {
            shownGiven = shownGiven || held.image == shown;
            cache->releaseImage(held.path);
        }
    }
    heldImages_.clear();
    // Only states with a path are emptied. A picture given through setImage had its path erased,
    // so it stays and willAppear can show it again.
    for (const auto& [state, path] : stateImagePaths_) {
        if (!path.empty())
            stateImages_.erase(state);
    }
    if (shownGiven)
        clearImage();
    Widget::unloadResources();
}
