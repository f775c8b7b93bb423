/*
 * Finishes at its first apply, then asks the sound manager of the widget services to play one
 * named sound.
 */
#include "animation/ActionPlaySound.h"

#include "core/XmlUtils.h"
#include "platform/audio/SoundManager.h"
#include "ui/WidgetServices.h"

ActionPlaySound::ActionPlaySound() = default;

ActionPlaySound::~ActionPlaySound() = default;

void ActionPlaySound::apply(float)
{
    // Set ahead of the early returns below, so an empty name or an absent manager still ends the
    // action.
    setFinished(true);
    if (sound_.empty())
        return;
    WidgetServices* services = WidgetServices::instance();
    // Absent services and an absent manager both come out as null here.
    SoundManager* sounds = services != nullptr ? services->getSoundManager() : nullptr;
    if (sounds == nullptr)
        return;
    if (voice_)
        sounds->playVoice(sound_, false);
    else
        sounds->playSound(sound_, false);
}

bool ActionPlaySound::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    sound_ = xmlAttrString(element, "sound", "");
    voice_ = xmlAttrBool(element, "voice", false);
    return true;
}
