/*
 * Holds animations by name and forwards the widget's updates to at most one current animation.
 * Loading fills the map, appearing binds the animations and may start one, and a later event can
 * start another or stop playback. Each start goes through play, which resets the chosen animation.
 * The map owns the animations; current_ only points into it.
 */
#include "animation/JAnimPlayer.h"

#include "animation/JAnim.h"
#include "core/Event.h"
#include "core/Factory.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/WidgetDump.h"

#include <tinyxml.h>

JAnimPlayer::JAnimPlayer() = default;

JAnimPlayer::JAnimPlayer(const std::string& name) : Widget(name) {}

JAnimPlayer::~JAnimPlayer()
{
    // Comes first so that an update still running can tell that the player is gone.
    endLiveness();
    current_ = nullptr;
    for (auto& entry : animations_)
        delete entry.second;
}

void JAnimPlayer::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    autoName_ = xmlAttrString(element, "auto", emptyString);
    xmlLoop_ = xmlAttrBool(element, "loop", false);
    eventName_ = xmlAttrString(element, "event", emptyString);
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        JAnim* animation = im::Factory::create<JAnim>(child->ValueStr());
        if (animation == nullptr)
            continue;
        // Loaded before the insertion because the name it reads is the map key.
        animation->load(child);
        if (!animations_.emplace(animation->getName(), animation).second)
            delete animation; // the first one of a name stays
    }
}

JAnim* JAnimPlayer::getAnimation(const std::string& name) const
{
    auto found = animations_.find(name);
    return found != animations_.end() ? found->second : nullptr;
}

void JAnimPlayer::didAppear()
{
    Widget::didAppear();
    // Binds them all, since an event may later start any of them.
    for (auto& entry : animations_)
        entry.second->bind();
    // Follows the binding, because play does not bind.
    if (!autoName_.empty())
        play(autoName_, xmlLoop_);
    if (!eventName_.empty())
        subscribe(eventName_);
}

void JAnimPlayer::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void JAnimPlayer::play(const std::string& name, bool loop)
{
    // An empty name never plays, even when an "Anim" has no name.
    current_ = name.empty() ? nullptr : getAnimation(name);
    loop_ = loop;
    if (current_ != nullptr)
        current_->reset();
}

void JAnimPlayer::update(JTime dt)
{
    // The token is taken before the base update and tested before current_ is read, in case that
    // update destroys the player.
    std::shared_ptr<const bool> alive = livenessToken();
    Widget::update(dt);
    if (*alive && current_ != nullptr)
        current_->update(dt);
}

bool JAnimPlayer::onEvent(const Event& event)
{
    if (eventName_.empty() || event.name != eventName_)
        return false;
    std::string name;
    bool loop = false;
    // Data without a string "name" leaves the name empty, and play then stops the current
    // animation.
    if (Json* data = event.data.json()) {
        JsonNode nameNode = data->get("name");
        if (nameNode.type() == JSON_STRING)
            name = nameNode.asString();
        JsonNode loopNode = data->get("loop");
        if (loopNode.type() == JSON_BOOL)
            loop = loopNode.asBool();
    }
    play(name, loop);
    return false;
}

void JAnimPlayer::describe(std::string& out) const
{
    Widget::describe(out);
    out += " anim=" + (current_ != nullptr ? current_->getName() : std::string("-"));
    out += " time=" + dumpNumber(current_ != nullptr ? static_cast<float>(current_->getTime().seconds()) : 0.0f);
}
