/*
 * Plays a cut-scene from the "Stage" elements of a layout file. willAppear parses the script and
 * starts the first stage; update advances the clock and calls startNextStage once stageEnd_ is
 * reached, which runs the stage's actions through runAction. currentStage_ points into the
 * document owned by script_ and names the next stage to start, so it is valid only as long as that
 * document lives. A command can replace the script in the middle of a stage, and scriptGeneration_
 * reveals this. While a music track plays, its position is the clock, and skipping then works by
 * seeking the track.
 */
#include "menus/LayoutTeaser.h"

#include "animation/AnimationController.h"
#include "animation/EffectorImageMoveSpeed.h"
#include "animation/EffectorImageRotateSin.h"
#include "animation/EffectorImageRotateSpeed.h"
#include "animation/EffectorImageScaleSin.h"
#include "animation/EffectorImageScaleSpeed.h"
#include "animation/EffectorWidgetMoveSin.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/EventValue.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cmath>

namespace layoutteaser_detail {

MusicManager* music()
{
    // Null when there are no service hooks; the callers test for it and go on without music.
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getMusicManager() : nullptr;
}

SoundManager* sounds()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getSoundManager() : nullptr;
}

// "param" when present, then the "value" of each "Param" child.
std::vector<std::string> actionParams(const TiXmlElement* action)
{
    std::vector<std::string> params;
    if (const char* param = action->Attribute("param"))
        params.emplace_back(param);
    for (const TiXmlElement* child = action->FirstChildElement("Param"); child != nullptr;
         child = child->NextSiblingElement("Param"))
        if (const char* value = child->Attribute("value"))
            params.emplace_back(value);
    return params;
}

float number(const TiXmlElement* action, const char* name, float def)
{
    const char* text = action->Attribute(name);
    // The default stands in only for an absent attribute; one that is present is converted
    // whatever its text.
    return text != nullptr ? ofToFloat(text) : def;
}

// The controllers below the widget: its direct children first, then each
// child's own subtree the same way.
void collectControllers(Widget* widget, std::vector<WeakRef<AnimationController>>& out)
{
    // Only children are tested, so a controller passed in as the starting widget is not collected
    // itself. The cast turns a null child into null, which is skipped.
    for (Widget* child : widget->getChildren())
        if (auto* controller = dynamic_cast<AnimationController*>(child))
            out.emplace_back(controller);
    for (Widget* child : widget->getChildren())
        if (child != nullptr)
            collectControllers(child, out);
}

} // namespace layoutteaser_detail

LayoutTeaser::LayoutTeaser() = default;

LayoutTeaser::~LayoutTeaser() = default;

void LayoutTeaser::addMotions(WidgetMotions& motions) const
{
    effectors_.addMotions(motions, false);
}

void LayoutTeaser::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    // Loading again must not add the new widgets to those of the previous file.
    removeAllChildren();
    // Reset first, so that a file without "skip" is skippable even if the previous one was not.
    skippable_ = true;
    Layout::loadFromXml(xmlPath, element);
    music_.clear();
    if (element == nullptr)
        return;
    if (const char* stageTime = element->Attribute("stage_time"))
        defaultStageTime_ = JTime::fromSeconds(ofToFloat(stageTime));
    music_ = xmlAttrString(element, "music", std::string());
    if (const char* skip = element->Attribute("skip"))
        skippable_ = ofToInt(skip) != 0;
}

void LayoutTeaser::willAppear()
{
    Layout::willAppear();
    voiceHandle_ = nullptr;
    finished_ = false;
    effectors_.clear();
    // Restarts the numbering of effectors without an "id", in step with the emptied group.
    effectorCounter_ = 0;
    stageEnd_ = JTime();
    clock_ = JTime();
    stageIndex_ = 0;

    caption_.reset(findChildAs<Label>("teaser_text", true));
    blink_.reset(findChild("blink", false));
    if (Widget* skipWidget = findChild("skip", false))
        skipWidget->setVisible(skippable_);

    // The script is read afresh at every appearance, from the layout folder only.
    script_ = std::make_unique<TiXmlDocument>();
    ++scriptGeneration_;
    currentStage_ = nullptr;
    std::string file = getXmlFile();
    // A leading slash would make the path absolute, so one is removed before the check for a
    // contained relative path.
    if (!file.empty() && file[0] == '/')
        file = file.substr(1);
    std::string text;
    if (!file.empty() && isContainedRelativePath(file) && Device::instance() != nullptr) {
        WidgetServices* services = WidgetServices::instance();
        std::string path = services != nullptr ? services->getAspectPath(file) : file;
        if (Device::instance()->readResource(path, text))
            xmlParseDocument(*script_, text, file);
    }
    // After a failed read or parse there is no "Layout" root, hence no stage, and the teaser
    // counts as finished at once.
    const TiXmlElement* root = script_->FirstChildElement("Layout");
    currentStage_ = root != nullptr ? root->FirstChildElement("Stage") : nullptr;
    if (currentStage_ == nullptr)
        finished_ = true;
    else
        startNextStage();
}

void LayoutTeaser::didAppear()
{
    Layout::didAppear();
    MusicManager* music = layoutteaser_detail::music();
    if (!music_.empty() && music != nullptr) {
        music->playTrack(music_);
        noMusic_ = false;
    } else {
        // Tells skip that this screen started no track, so it should start the next stage directly
        // rather than seek.
        noMusic_ = true;
    }
    watchTime_ = JTime();
}

void LayoutTeaser::didDisappear()
{
    // Finishes the animations and drops the effectors while the base class has not yet handled the
    // disappearance.
    leave();
    Layout::didDisappear();
    if (!music_.empty())
        if (MusicManager* music = layoutteaser_detail::music())
            music->stopTrack(music_);
    sendNamedEvent(kEventTeaserWatchTime, EventValue(static_cast<Widget*>(this)),
                   EventValue(static_cast<int64_t>(std::llround(watchTime_.milliseconds()))));
}

void LayoutTeaser::leave()
{
    // The references are weak because a widget may have been destroyed since its controller was
    // collected.
    for (WeakRef<AnimationController>& controller : controllers_)
        if (AnimationController* alive = controller.get())
            alive->finish();
    controllers_.clear();
    effectors_.clear();
    effectorCounter_ = 0;
    caption_.reset();
    blink_.reset();
}

// The order matters: didDisappear stops the old track while music_ still names it and reports the
// old watch time, and willAppear reads the script from the file name set just before. Called from
// a stage's action, this destroys the document that stage belongs to.
void LayoutTeaser::replaceScript(const std::string& file)
{
    didDisappear();
    setXmlFile(file);
    willAppear();
    didAppear();
}

void LayoutTeaser::startNextStage()
{
    // skip can call this after the last stage has started, when there is nothing left to run.
    if (currentStage_ == nullptr) {
        finished_ = true;
        return;
    }
    const TiXmlElement* stage = currentStage_;
    // Remembered so that the action loop can tell whether the script was replaced while an action
    // ran.
    const int generation = scriptGeneration_;
    ++stageIndex_;
    if (Widget* blink = blink_.get()) {
        blink->setVisible(true);
        ScreenServices::playSound(kTransitionSound);
    }
    // A stage without "text" leaves the previous caption in place.
    if (const char* text = stage->Attribute("text"))
        if (Label* caption = caption_.get())
            caption->setText(true, text);
    // The end is a point on the clock, not a duration: a stage with time="2.5" started at 4 s ends
    // at 6.5 s.
    if (const char* time = stage->Attribute("time"))
        stageEnd_ = clock_ + JTime::fromSeconds(ofToFloat(time));
    else
        stageEnd_ = clock_ + defaultStageTime_;
    // Ends the animations of the previous stage before this stage's "show" actions collect new
    // ones. Effectors are not touched: they run on across stages until a "stop" action or the end
    // of the script.
    for (WeakRef<AnimationController>& controller : controllers_)
        if (AnimationController* alive = controller.get())
            alive->finish();
    controllers_.clear();
    for (const TiXmlElement* action = stage->FirstChildElement("Action"); action != nullptr;
         action = action->NextSiblingElement("Action")) {
        runAction(action);
        // A command may have replaced the script under this stage.
        if (scriptGeneration_ != generation)
            return;
    }
    // finished_ is set as soon as the last stage has started, not when its time is up. update then
    // starts nothing more, while the effectors keep running.
    currentStage_ = stage->NextSiblingElement("Stage");
    if (currentStage_ == nullptr)
        finished_ = true;
}

Widget* LayoutTeaser::findItem(const TiXmlElement* action)
{
    const char* item = action->Attribute("item");
    return item != nullptr ? findChild(item, true) : nullptr;
}

std::string LayoutTeaser::effectorName(const TiXmlElement* action, Widget* item)
{
    if (const char* id = action->Attribute("id"))
        return id;
    // The count is shared by all items: unnamed effectors on "cloud" and then "sun" become
    // "cloud1" and "sun2". A script that wants to stop an effector can give it an "id" of its own.
    return item->getName() + std::to_string(++effectorCounter_);
}

void LayoutTeaser::showItem(Widget* item)
{
    item->setVisible(true);
    // Adds to the controllers of earlier "show" actions in the same stage, so the loop below plays
    // those again too, not just the ones under this item.
    layoutteaser_detail::collectControllers(item, controllers_);
    for (WeakRef<AnimationController>& controller : controllers_)
        if (AnimationController* alive = controller.get())
            alive->play(true);
}

// Runs one action, chosen by its "name". Unknown names, missing items and items of the wrong type
// are ignored, so a mistake in one action does not stop the rest of the stage.
void LayoutTeaser::runAction(const TiXmlElement* action)
{
    using layoutteaser_detail::number;
    if (action == nullptr || action->Attribute("name") == nullptr)
        return;
    const std::string word = action->Attribute("name");
    if (word == "show") {
        if (Widget* item = findItem(action))
            showItem(item);
    } else if (word == "hide") {
        if (Widget* item = findItem(action))
            item->setVisible(false);
    } else if (word == "hideblink") {
        // The blink hides itself.
    } else if (word == "move_speed" || word == "move_sin" || word == "rotate_speed" || word == "rotate_sin" ||
               word == "scale_speed" || word == "scale_sin") {
        // A missing item and an item that is not an image both end up null here, and the action
        // does nothing.
        auto* image = dynamic_cast<JImage*>(findItem(action));
        if (image == nullptr)
            return;
        Effector* effector = nullptr;
        if (word == "move_speed") {
            effector = new EffectorImageMoveSpeed(
                image, ofPoint(number(action, "speed_x", 0.0f), number(action, "speed_y", 0.0f), 0.0f));
        } else if (word == "move_sin") {
            effector = new EffectorWidgetMoveSin(
                image, ofPoint(number(action, "speed_x", 0.0f), number(action, "speed_y", 0.0f), 0.0f),
                ofPoint(number(action, "amp_x", 0.0f), number(action, "amp_y", 0.0f), 0.0f), ofPoint());
        } else if (word == "rotate_speed") {
            // A rotation without "speed" creates no effector, whereas the move effectors take a
            // missing speed as zero.
            if (action->Attribute("speed") == nullptr)
                return;
            effector = new EffectorImageRotateSpeed(image, number(action, "speed", 0.0f));
        } else if (word == "rotate_sin") {
            effector = new EffectorImageRotateSin(
                image, ofPoint(number(action, "center_x", -1.0f), number(action, "center_y", -1.0f), 0.0f),
                number(action, "speed", 1.0f), number(action, "amp", 0.0f));
        } else if (word == "scale_speed") {
            if (action->Attribute("speed") == nullptr)
                return;
            effector = new EffectorImageScaleSpeed(image, number(action, "speed", 0.0f));
        } else {
            if (action->Attribute("amp") == nullptr)
                return;
            effector = new EffectorImageScaleSin(image, number(action, "speed", 1.0f), number(action, "amp", 0.0f));
        }
        effectors_.addNamed(effectorName(action, image), effector, true);
    } else if (word == "stop") {
        if (const char* id = action->Attribute("id"))
            effectors_.remove(id);
    } else if (word == "command") {
        std::string cmd = xmlAttrString(action, "cmd", std::string());
        // The handler of this command may call replaceScript and destroy action, so nothing may
        // read action after the dispatch.
        if (!cmd.empty())
            CommandDispatcher::instance().dispatch(Command(cmd, layoutteaser_detail::actionParams(action),
                                                           xmlAttrString(action, "handler", std::string())));
    } else if (word == "custom") {
        // The command goes straight to the named widget, provided it is also a CommandHandler, and
        // not through the dispatcher.
        auto* handler = dynamic_cast<CommandHandler*>(findItem(action));
        std::string cmd = xmlAttrString(action, "cmd", std::string());
        if (handler != nullptr && !cmd.empty())
            handler->handleCommand(cmd, layoutteaser_detail::actionParams(action));
    } else if (word == "voice") {
        const char* id = action->Attribute("id");
        SoundManager* sounds = layoutteaser_detail::sounds();
        if (id == nullptr || sounds == nullptr)
            return;
        // A new line cuts off the one before it. Stopping needs the old name as well as the
        // handle, so this must come before voiceName_ is overwritten.
        if (voiceHandle_ != nullptr)
            sounds->stopVoice(voiceName_, voiceHandle_);
        voiceName_ = id;
        voiceHandle_ = sounds->playVoice(voiceName_, false);
    }
}

void LayoutTeaser::update(JTime elapsed)
{
    Layout::update(elapsed);
    clock_ += elapsed;
    watchTime_ += elapsed;
    effectors_.update(elapsed);
    MusicManager* music = layoutteaser_detail::music();
    // The track position replaces the summed time, so the stages keep step with the music and
    // follow a seek. When no track plays, the clock goes on from its last value by elapsed time.
    if (music != nullptr && music->isTrackPlaying())
        clock_ = music->getTrackPosition();
    // At most one stage starts per update, even if the clock has jumped far ahead.
    if (clock_ >= stageEnd_ && !finished_)
        startNextStage();
}

// Cuts the voice line, then moves on in one of three ways, depending on what drives the clock.
void LayoutTeaser::skip()
{
    if (voiceHandle_ != nullptr) {
        if (SoundManager* sounds = layoutteaser_detail::sounds())
            sounds->stopVoice(voiceName_, voiceHandle_);
        voiceHandle_ = nullptr;
    }
    MusicManager* music = layoutteaser_detail::music();
    if (music == nullptr || !music->isTrackPlaying() || noMusic_) {
        startNextStage();
    } else if (music->canSeekTrack()) {
        // No stage is started here: the next update reads the new track position, finds stageEnd_
        // reached and starts it.
        music->seekTrack(stageEnd_);
    } else {
        // The clock keeps following a track that cannot be moved, so a single stage cannot be
        // skipped in step with it. The remaining stages are started one after another instead,
        // commands included, until the last one has begun.
        while (!finished_)
            startNextStage();
    }
}

void LayoutTeaser::touchUp(const ofPoint&)
{
    // Every lifted touch is the teaser's: nothing below hears it.
    if (skippable_)
        skip();
}

void LayoutTeaser::onBack()
{
    skip();
}

void LayoutTeaser::lostFocus()
{
    Layout::lostFocus();
    MusicManager* music = layoutteaser_detail::music();
    if (music_.empty() || music == nullptr)
        return;
    // -1 means there is no position to resume; it stays so when the track cannot seek, and
    // gotFocus then does not restart the music.
    savedMusicPosition_ = JTime::fromMilliseconds(-1);
    if (music->canSeekTrack())
        savedMusicPosition_ = music->getTrackPosition();
    music->stopTrack(music_);
}

void LayoutTeaser::gotFocus()
{
    Layout::gotFocus();
    MusicManager* music = layoutteaser_detail::music();
    if (music_.empty() || music == nullptr)
        return;
    // Zero is a valid position, so a track stopped at its very start is resumed as well.
    if (savedMusicPosition_ >= JTime()) {
        music->playTrack(music_);
        music->seekTrack(savedMusicPosition_);
        // Cleared so that another gotFocus without a loss of focus between does not restart the
        // track.
        savedMusicPosition_ = JTime::fromMilliseconds(-1);
    }
}

void LayoutTeaser::describe(std::string& out) const
{
    Layout::describe(out);
    out += " stage=" + std::to_string(stageIndex_) + " finished=" + std::string(finished_ ? "1" : "0") +
           " file=" + getXmlFile();
}
