/*
 * Keeps the name from the last artifact event and writes it on a label, both when the event
 * arrives and when the widget next appears.
 */
#include "screens/StatusBarArtDescHeader.h"

#include "core/Event.h"
#include "core/TextFormat.h"
#include "modes/BaseInfo.h"
#include "screens/ScreenServices.h"
#include "ui/Label.h"

#include <string>

namespace {

const std::string kArtDescHeaderEvent = "set_art_desc_header";

} // namespace

StatusBarArtDescHeader::StatusBarArtDescHeader()
{
    // Subscribed here, not in willAppear, so a name sent before the first showing is kept too.
    subscribe(kArtDescHeaderEvent);
}

void StatusBarArtDescHeader::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    refresh();
}

bool StatusBarArtDescHeader::onEvent(const Event& event)
{
    if (event.name == kArtDescHeaderEvent) {
        // Data that is not a BaseInfo leaves the earlier name in place.
        if (const BaseInfo* info = event.data.object<BaseInfo>()) {
            artifactName_ = info->getName();
            refresh();
        }
    }
    return false;
}

void StatusBarArtDescHeader::refresh()
{
    Label* label = textLabel_.get();
    if (label == nullptr)
        return;
    label->setText(false, formatText(ScreenServices::text(getString("alias")), ScreenServices::text(artifactName_)));
    label->setVisible(!artifactName_.empty());
}
