#include "ui/Dialog.h"

#include "core/Application.h"
#include "core/EventDispatcher.h"
#include "core/XmlUtils.h"
#include "platform/audio/MusicManager.h"
#include "platform/audio/SoundManager.h"
#include "ui/DialogManager.h"

#include <fmt/format.h>
#include <tinyxml.h>

Dialog::Dialog() = default;

Dialog::Dialog(const std::string& name) : Widget(name) {}

Dialog::~Dialog()
{
    endLiveness();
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
}

void Dialog::willAppear()
{
    Widget::willAppear();
    setFrame(savedFrame_);
    dismissing_ = false;
    dismissed_ = false;
    sendNamedEvent(kEventDialogShow, EventValue(this));
    playPropertySound("sfx_dlg_appear");
    if (!playList_.empty()) {
        Application* application = Application::instance();
        if (application != nullptr) {
            MusicManager* music = application->getMusicManager();
            previousPlayList_ = music->getPlayListId();
            music->playPlayList(playList_);
        }
    }
}

void Dialog::didDisappear()
{
    if (!previousPlayList_.empty()) {
        if (Application* application = Application::instance())
            application->getMusicManager()->playPlayList(previousPlayList_);
        previousPlayList_.clear();
    }
    Widget::didDisappear();
    sendNamedEvent(kEventDialogHide, EventValue(this));
}

void Dialog::update(JTime elapsed)
{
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
}

void Dialog::dismiss()
{
    // One dismiss per showing: a second one (back plus a tap, or two taps on a
    // dialog without animation) would have the manager take down the request
    // after this one.
    if (dismissed_)
        return;
    dismissed_ = true;
    if (!animationDisabled_ && !animateName_.empty())
        dismissing_ = true;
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

bool Dialog::isAnimating() const
{
    return false;
}

void Dialog::playPropertySound(const std::string& key)
{
    std::string name = getString(key);
    if (name.empty())
        return;
    if (Application* application = Application::instance())
        application->getSoundManager()->playSound(name, false);
}
