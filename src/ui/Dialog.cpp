/*
 * Runs one showing of a dialog from start to end. Loading records the frame, alpha and scale;
 * willAppear restores them, starts the effector and switches the music; dismiss plays the effector
 * backwards and tells the manager, which later calls didDisappear to put the music back. The
 * effector chain moves only through update, and isAnimating, read from that chain, both blocks
 * touches and makes the manager wait.
 */
#include "ui/Dialog.h"

#include "animation/Easing.h"
#include "animation/EffectorWidget.h"
#include "core/EventDispatcher.h"
#include "core/Factory.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "ui/DialogManager.h"
#include "ui/WidgetServices.h"

#include <fmt/format.h>
#include <tinyxml.h>

Dialog::Dialog() = default;

Dialog::Dialog(const std::string& name) : Widget(name) {}

Dialog::~Dialog()
{
    endLiveness();
    // The effectors have this dialog as target and delegate, so they go while its members still
    // exist.
    animation_.clear();
}

void Dialog::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr) {
        if (const char* animate = element->Attribute("animate"))
            animateName_ = animate;
        if (const char* playList = element->Attribute("play_list"))
            playList_ = playList;
    }
    savedFrame_ = getFrame();
    savedAlpha_ = getAlpha();
    savedScale_ = getScale();
}

void Dialog::willAppear()
{
    Widget::willAppear();
    animation_.clear();
    // A reversed or interrupted animation may have changed these values, so they are put back
    // before a new effector is added.
    setFrame(savedFrame_);
    setAlpha(savedAlpha_);
    setScale(savedScale_);
    startAnimation(&easeSinDiminish, 200.0, false);
    // The starting state shows from the first frame on.
    animation_.update(JTime());
    // Without this reset a dialog shown a second time would ignore dismiss and the back key.
    dismissing_ = false;
    dismissed_ = false;
    sendNamedEvent(kEventDialogShow, EventValue(this));
    playPropertySound("sfx_dlg_appear");
    if (!playList_.empty()) {
        WidgetServices* services = WidgetServices::instance();
        if (MusicManager* music = services != nullptr ? services->getMusicManager() : nullptr) {
            previousPlayList_ = music->getPlayListId();
            music->playPlayList(playList_);
        }
    }
}

void Dialog::didDisappear()
{
    // If list "a" played and the dialog brought "b", "a" comes back here. Clearing the name keeps
    // a second call from switching the music again.
    if (!previousPlayList_.empty()) {
        WidgetServices* services = WidgetServices::instance();
        if (MusicManager* music = services != nullptr ? services->getMusicManager() : nullptr)
            music->playPlayList(previousPlayList_);
        previousPlayList_.clear();
    }
    Widget::didDisappear();
    sendNamedEvent(kEventDialogHide, EventValue(this));
}

void Dialog::update(JTime elapsed)
{
    animation_.update(elapsed);
    Widget::update(elapsed);
}

bool Dialog::touchDown(const ofPoint& point)
{
    if (isAnimating())
        return true;
    return Widget::touchDown(point);
}

void Dialog::describe(std::string& out) const
{
    Widget::describe(out);
    out += fmt::format(" animating={} dismissing={}", isAnimating() ? 1 : 0, dismissing_ ? 1 : 0);
    if (!dialogId_.empty())
        out += " id=" + dialogId_;
}

void Dialog::dismiss()
{
    // One dismiss per showing: a second one (back plus a tap, or two taps on a
    // dialog without animation) would have the manager take down the request
    // after this one.
    if (dismissed_)
        return;
    // Set before the steps below, so that a dismiss called from within them returns at once.
    dismissed_ = true;
    // An appear animation still running stops where it is.
    animation_.clear();
    // The flag keeps resetFrame and effectorFinished from moving a leaving dialog back to its
    // saved frame. It stays false when animations are off or none is named.
    if (startAnimation(&easeSinExpand, 150.0, true))
        dismissing_ = true;
    // The reversed effector is already in the chain, so the manager finds the dialog animating and
    // waits before detaching it.
    if (manager_ != nullptr)
        manager_->onDialogDismissed(this);
    playPropertySound("sfx_dlg_dismiss");
}

void Dialog::hideImmediately()
{
    willDisappear();
    didDisappear();
}

void Dialog::onBack()
{
    // dismiss has the same check, but backHook would run again without this one.
    if (dismissed_)
        return;
    backHook();
    dismiss();
}

void Dialog::resetFrame()
{
    if (!dismissing_)
        setFrame(savedFrame_);
}

void Dialog::effectorFinished(Effector*)
{
    if (!dismissing_)
        setFrame(savedFrame_);
}

bool Dialog::isAnimating() const
{
    return !animation_.isFinished();
}

EffectorWidget* Dialog::createEffector(const std::string& name)
{
    return im::Factory::create<EffectorWidget>(name);
}

bool Dialog::startAnimation(EasingFunction easing, double milliseconds, bool reversed)
{
    if (animationDisabled_ || animateName_.empty())
        return false;
    if (EffectorWidget* effector = createEffector(animateName_)) {
        effector->setModifier(easing);
        effector->setDuration(JTime::fromMilliseconds(milliseconds));
        effector->setDelegate(this);
        effector->setTarget(this);
        if (reversed)
            effector->reverse();
        animation_.add(effector, true);
    }
    // True even when the name gave no effector: the result says that an animation was asked for,
    // not that one was added.
    return true;
}

void Dialog::playPropertySound(const std::string& key)
{
    std::string name = getString(key);
    if (name.empty())
        return;
    WidgetServices* services = WidgetServices::instance();
    if (SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr)
        sounds->playSound(name, false);
}
