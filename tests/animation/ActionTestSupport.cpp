/*
 * Builds effectors from XML text and steps them through time; loading registers the real and the
 * test classes first, so a test needs no setup call.
 */
#include "ActionTestSupport.h"

#include "animation/EffectorClasses.h"
#include "animation/EffectorXml.h"
#include "core/Factory.h"

namespace {

class RefusingAction : public EffectorWidget {
public:
    bool load(const TiXmlElement* element) override
    {
        // The base still reads the element, so the refusal lies in the result alone, whatever the
        // attributes say.
        EffectorWidget::load(element);
        return false;
    }
};

class PlainEffector : public Effector {};

} // namespace

void registerActionTestClasses()
{
    registerEffectorClasses();
    IM_FACTORY_REGISTER("TestRecorder", RecordingAction);
    IM_FACTORY_REGISTER("TestRefusing", RefusingAction);
    IM_FACTORY_REGISTER("TestPlainEffector", PlainEffector);
}

EffectorWidget* loadActionFromXml(const std::string& xml)
{
    registerActionTestClasses();
    XmlFragment fragment(xml);
    return createEffectorFromXml(fragment.element());
}

void step(Effector& effector, double seconds, int count)
{
    for (int i = 0; i < count; ++i)
        effector.update(secs(seconds));
}
