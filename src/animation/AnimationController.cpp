/*
 * Ties an action tree to the life of a widget and to outside requests. Loading takes the settings
 * and the tree, appearing registers the command handler, binds the tree and may play it, and
 * disappearing undoes the registrations and normally rewinds. Commands and events both end in
 * carryOut, which calls play, stop or pause. These only set the state and reset the tree; time
 * reaches the tree in update, and only while the state is playing.
 */
#include "animation/AnimationController.h"

#include "animation/EffectorWidget.h"
#include "animation/EffectorXml.h"
#include "core/CommandDispatcher.h"
#include "core/ConditionParser.h"
#include "core/Event.h"
#include "core/JEvent.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <tinyxml.h>

AnimationController::AnimationController() = default;

AnimationController::AnimationController(const std::string& name) : Widget(name) {}

AnimationController::~AnimationController()
{
    // Hiding normally unregisters the handler; one deleted while shown leaves
    // the registry as every command handler does when destroyed.
    delete root_;
}

void AnimationController::setRoot(EffectorWidget* root)
{
    // Without this test, setting the current root again would delete it and keep a dangling
    // pointer.
    if (root == root_)
        return;
    delete root_;
    root_ = root;
}

void AnimationController::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    handlerName_ = xmlAttrString(element, "handler", std::string());
    autoPlay_ = xmlAttrBool(element, "autoPlay", true);
    enabled_ = xmlAttrBool(element, "enabled", true);
    startIf_ = xmlAttrString(element, "start_if", std::string());
    splitString(events_, xmlAttrString(element, "events", std::string()), ",", true);

    // The first child that yields an effector becomes the root. Children before it that yield none
    // are skipped, and those after it are not looked at.
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (EffectorWidget* effector = createEffectorFromXml(child)) {
            setRoot(effector);
            break;
        }
    }
}

void AnimationController::willAppear()
{
    Widget::willAppear();
    if (!handlerName_.empty())
        CommandDispatcher::instance().registerHandler(handlerName_, this);
    // Binding comes before play, so the tree has its targets when play resets it.
    if (root_ != nullptr)
        root_->bind(this, getParent());
    if (autoPlay_)
        play(true);
    // Subscribed on each appearance, matched by unsubscribeAll in willDisappear.
    for (const std::string& name : events_)
        subscribe(name);
}

void AnimationController::willDisappear()
{
    if (!handlerName_.empty())
        CommandDispatcher::instance().unregisterHandler(handlerName_, this);
    if (!events_.empty())
        unsubscribeAll();
    Widget::willDisappear();
}

void AnimationController::didDisappear()
{
    // The rewind waits until the widget is gone, while commands and events are already cut off in
    // willDisappear.
    Widget::didDisappear();
    if (resetOnDisappear_)
        stop(true);
}

void AnimationController::update(JTime dt)
{
    // The base update is left out on purpose: child widgets of a controller
    // are drawn but never updated.
    if (root_ == nullptr || state_ != kPlaying)
        return;
    root_->update(dt);
    if (root_->isFinished())
        state_ = kStopped;
}

void AnimationController::play(bool force)
{
    // An unforced play of a paused tree skips the reset and so resumes where it stood; an unforced
    // play of a running one changes nothing.
    if (root_ != nullptr && (force || state_ == kStopped))
        root_->reset();
    if (startIf_.empty()) {
        state_ = kPlaying;
        return;
    }
    WidgetXmlSymbolResolver resolver(this);
    ConditionParser parser(&resolver);
    // When the condition is false the state stays as it was, though the reset above has already
    // happened.
    if (parser.evaluate(startIf_))
        state_ = kPlaying;
}

void AnimationController::stop(bool reset)
{
    if (reset && root_ != nullptr)
        root_->reset();
    state_ = kStopped;
}

void AnimationController::finish()
{
    if (state_ == kPlaying && root_ != nullptr)
        root_->finish();
}

bool AnimationController::carryOut(const std::string& word, bool force)
{
    if (word == "play") {
        play(force);
        return true;
    }
    if (word == "stop") {
        stop(true);
        return true;
    }
    if (word == "pause") {
        pause();
        return true;
    }
    // An unknown or empty word changes nothing.
    return false;
}

bool AnimationController::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    // Only the first parameter counts, and it must be exactly "force".
    bool force = !params.empty() && params.front() == "force";
    return carryOut(cmd, force);
}

void AnimationController::addMotions(WidgetMotions& motions) const
{
    if (state_ == kPlaying && root_ != nullptr)
        root_->addMotions(motions, false);
}

void AnimationController::describe(std::string& out) const
{
    Widget::describe(out);
    out += state_ == kPlaying ? " anim=playing" : state_ == kPaused ? " anim=paused" : " anim=stopped";
    if (!handlerName_.empty())
        out += " handler=" + handlerName_;
}

bool AnimationController::onEvent(const Event& event)
{
    if (!enabled_)
        return false;
    // A JSON document names the word and the force flag, whether it comes in
    // a JEvent or as the data of a plain event (keyframe and SWF events).
    Json* document = event.data.json();
    // A JEvent without a document also enters here: its word stays empty, so it does nothing
    // instead of falling through to the default "play".
    if (document != nullptr || dynamic_cast<const JEvent*>(&event) != nullptr) {
        std::string word;
        bool force = false;
        if (document != nullptr) {
            word = document->get("cmd").asString();
            JsonNode forceNode = document->get("force");
            // Only a JSON boolean can force; a number or a string such as "true" does not.
            force = forceNode.type() == JSON_BOOL && forceNode.asBool();
        }
        carryOut(word, force);
        return false;
    }
    // No data plays; a list names the word and its parameters; any other kind
    // of data is not meant for a controller.
    if (!event.data.isNone() && event.data.list() == nullptr)
        return false;
    std::string word = "play";
    std::vector<std::string> params;
    if (const std::vector<std::string>* list = event.data.list()) {
        params = *list;
        // The list {"play", "force"} becomes the word "play" with {"force"} left as parameters, so
        // it forces. An empty list, or one whose first item is empty, keeps the word "play"
        // without force.
        if (!params.empty() && !params.front().empty()) {
            word = params.front();
            params.erase(params.begin());
        }
    }
    handleCommand(word, params);
    return false;
}
