/*
 * Keeps a tutorial's completion, its active flag, its screens and the process-wide count of active
 * tutorials. activate and deactivate flip the flag around the hooks, complete saves through the
 * manager, and save and load carry the completion through XML.
 */
#include "tutorial/ATutorial.h"

#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "tutorial/TurorialMng.h"

#include <algorithm>

#include <tinyxml.h>

namespace atutorial_detail {

int activeCount = 0;

} // namespace atutorial_detail

ATutorial::ATutorial(const std::string& layout, const std::string& id) : id_(id)
{
    addLayout(layout);
}

ATutorial::~ATutorial() = default;

void ATutorial::update(const JTime& /*elapsed*/) {}

void ATutorial::save(TiXmlElement* element) const
{
    element->SetAttribute("id", id_);
    element->SetAttribute("complete", complete_ ? 1 : 0);
}

void ATutorial::load(const TiXmlElement* element)
{
    // The id is not read back; it stays as constructed.
    complete_ = xmlAttrInt(element, "complete", 0) != 0;
}

void ATutorial::reset()
{
    complete_ = false;
    active_ = false;
}

void ATutorial::addLayout(const std::string& layout)
{
    if (!layout.empty() && !hasLayout(layout))
        layouts_.push_back(layout);
}

bool ATutorial::hasLayout(const std::string& layout) const
{
    return std::find(layouts_.begin(), layouts_.end(), layout) != layouts_.end();
}

void ATutorial::activate()
{
    if (complete_ || active_)
        return;
    // Set before the hook, so a hook that calls activate again returns at once; the count does not
    // include this tutorial until the hook ends.
    active_ = true;
    onActivate();
    ++atutorial_detail::activeCount;
}

void ATutorial::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    onDeactivate();
    // resetActiveCount may have cleared the count while this tutorial was active; the clamp then
    // gives 0, not -1.
    atutorial_detail::activeCount = std::max(0, atutorial_detail::activeCount - 1);
}

void ATutorial::complete()
{
    if (complete_)
        return;
    complete_ = true;
    Trace::write("tutorial", "complete " + id_);
    TurorialMng::instance().save();
}

int ATutorial::getActiveCount()
{
    return atutorial_detail::activeCount;
}

void ATutorial::resetActiveCount()
{
    atutorial_detail::activeCount = 0;
}
