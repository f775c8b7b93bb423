#include "animation/JEventFrame.h"

#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

JEventFrame::JEventFrame() = default;

JEventFrame::~JEventFrame() = default;

void JEventFrame::load(const TiXmlElement* element)
{
    JAniFrame::load(element);
    name_ = xmlAttrString(element, "id", emptyString);
    std::string text = xmlText(element, emptyString);
    data_ = std::make_unique<Json>(text.empty() ? std::string("{}") : text);
}

void JEventFrame::apply(Widget*, JTime, JAniFrame*)
{
    if (fired_ || name_.empty())
        return;
    fired_ = true;
    // The document stays ours; listeners read it during the delivery. The
    // frame may be gone when the send returns (a listener purged its screen).
    sendNamedEvent(name_, EventValue(), EventValue(data_.get()));
}
