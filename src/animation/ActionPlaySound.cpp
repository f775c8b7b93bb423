#include "animation/ActionPlaySound.h"

#include "application/Application.h"
#include "core/XmlUtils.h"

ActionPlaySound::ActionPlaySound() = default;

ActionPlaySound::~ActionPlaySound() = default;

void ActionPlaySound::apply(float)
{
    setFinished(true);
    if (sound_.empty())
        return;
    Application* application = Application::instance();
    if (application == nullptr)
        return;
    if (voice_)
        application->getSoundManager()->playVoice(sound_, false);
    else
        application->getSoundManager()->playSound(sound_, false);
}

bool ActionPlaySound::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    sound_ = xmlAttrString(element, "sound", "");
    voice_ = xmlAttrBool(element, "voice", false);
    return true;
}
