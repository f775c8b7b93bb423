/*
 * Shows one artifact and answers the commands of its screen. An appearance sets the buttons by
 * what the device and the configuration allow, collects the element slots, takes a newly requested
 * id and then fills texts, picture and slots. Only the id is kept between calls; `getArtifact`
 * asks the manager for the object each time, so each user has to handle null. Sharing and the
 * header are passed on as events, and leaving the screen as a command.
 */
#include "modes/ArtifactsDesc.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "modes/ArtCompleteWidget.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "modes/ElementSlot.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <fmt/format.h>

ArtifactsDesc::ArtifactsDesc() = default;

ArtifactsDesc::~ArtifactsDesc()
{
    endLiveness();
}

Artifact* ArtifactsDesc::getArtifact() const
{
    ArtifactMng* manager = ArtifactMng::instance();
    return manager != nullptr ? manager->findArtifact(artifactId_) : nullptr;
}

void ArtifactsDesc::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    // A widget of that name already among the children is kept, so only a layout without one gets
    // it added. The new widget is handed to the parent, and no pointer to it is kept here.
    if (findChild(ArtCompleteWidget::kName, false) == nullptr) {
        auto* widget = new ArtCompleteWidget();
        widget->setOwnedByParent(true);
        addChild(widget, 0, true);
    }
}

void ArtifactsDesc::showChild(const char* name, bool visible)
{
    // A child the layout does not have is skipped, so a layout may leave out any of these buttons.
    if (Widget* child = findChild(name, true))
        child->setVisible(visible);
}

void ArtifactsDesc::willAppear()
{
    Widget::willAppear();
    if (Device* device = Device::instance()) {
        showChild("facebook_button", device->hasFacebookSupport());
        showChild("twitter_button", device->hasTwitterSupport());
        showChild("googleplus_button", device->hasGooglePlusSupport());
        showChild("winshare_button", device->hasSystemShareSupport());
    }
    Config* config = ScreenServices::config();
    // Without a configuration the button is shown; only a set kids-safe option hides it.
    showChild("wiki", config == nullptr || !config->getBool("options_kids_safe"));
    collectSlots();
    // The order matters: `showArtifact` settles `artifactId_`, and `fillSlots` needs both that id
    // and the collected slots.
    showArtifact();
    fillSlots();
    if (Widget* share = findChild("share_widget", true))
        share->setLayoutDirty();
}

void ArtifactsDesc::collectSlots()
{
    // The slots are searched for until some are found and then reused at later appearances, so the
    // slot widgets must live as long as these pointers are used.
    if (slots_.empty())
        slots_ = ElementSlot::collectUnder(this, "slots");
}

void ArtifactsDesc::showArtifact()
{
    // No message keeps the artifact shown before. An id the manager does not know clears the
    // stored one, and the method then returns before touching the labels.
    std::string id = ScreenServices::popMessage("artifactID");
    if (!id.empty()) {
        ArtifactMng* manager = ArtifactMng::instance();
        Artifact* found = manager != nullptr ? manager->findArtifact(id) : nullptr;
        artifactId_ = found != nullptr ? id : std::string();
    }
    Artifact* artifact = getArtifact();
    if (artifact == nullptr)
        return;
    if (auto* desc = findChildAs<Label>("desc", true))
        desc->setText(true, artifact->getDesc());
    if (auto* icon = findChildAs<JImage>("icon", true)) {
        // An artifact without a picture clears the icon, which would otherwise keep the one set
        // before.
        if (ScalingImage* picture = artifact->getImage())
            icon->setImage(picture);
        else
            icon->clearImage();
    }
    sendNamedEvent("set_art_desc_header", EventValue(static_cast<Widget*>(this)),
                   EventValue(static_cast<BaseInfo*>(artifact)));
}

void ArtifactsDesc::fillSlots()
{
    Artifact* artifact = getArtifact();
    if (artifact == nullptr)
        return;
    const std::vector<std::string>& elements = artifact->getElements();
    // The shorter list sets the limit: with 4 slots and 3 elements the fourth slot is left as it
    // was.
    for (size_t i = 0; i < slots_.size() && i < elements.size(); ++i)
        slots_[i]->setElement(new ElementImage(elements[i], std::string()));
}

void ArtifactsDesc::didDisappear()
{
    // The icon lets go of the picture while the screen is away; `artifactId_` stays, so
    // `showArtifact` sets it again at the next appearance.
    if (auto* icon = findChildAs<JImage>("icon", true))
        icon->clearImage();
    Widget::didDisappear();
}

void ArtifactsDesc::requestShare(const std::vector<std::string>& params)
{
    Artifact* artifact = getArtifact();
    if (artifact == nullptr || params.empty())
        return;
    // The parameters are copied so that the id can be added at the end: "facebook" is sent as
    // "facebook" followed by the artifact's id.
    std::vector<std::string> list = params;
    list.push_back(artifact->getId());
    sendNamedEvent("e_art_show_share_dlg", EventValue(static_cast<Widget*>(this)), EventValue(list));
}

bool ArtifactsDesc::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    // The three commands known here count as handled even when there is no artifact to act on; all
    // others go to `Layout`.
    if (cmd == "back") {
        CommandDispatcher::instance().dispatch(Command("on_right", {"ArtifactsMenu"}, "cur_layout"));
        return true;
    }
    if (cmd == "share") {
        requestShare(params);
        return true;
    }
    if (cmd == "wiki") {
        Artifact* artifact = getArtifact();
        ScreenServices* services = ScreenServices::instance();
        if (artifact != nullptr && services != nullptr)
            services->openWikipediaLink(artifact->getId());
        return true;
    }
    return Layout::handleCommand(cmd, params);
}

void ArtifactsDesc::describe(std::string& out) const
{
    Layout::describe(out);
    out += fmt::format(" artifact={}", artifactId_);
}
