/*
 * Adds the player's progress to an artifact's definition. updateAvailable and open move the flags,
 * getImage picks a picture from them, and save and load carry them through XML. Pictures are
 * borrowed from a shared cache on demand, while the promotion widget is owned outright.
 */
#include "modes/Artifact.h"

#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "resources/ImageManager.h"
#include "ui/Widget.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace artifact_detail {

ImageManager* pictureCache()
{
    ServiceHooks* services = ServiceHooks::instance();
    return services != nullptr ? services->getImageManager() : nullptr;
}

bool readFlag(const TiXmlElement* element, const char* name)
{
    return xmlTextBool(element->FirstChildElement(name), false);
}

void writeFlag(TiXmlElement* element, const char* name, bool value)
{
    xmlAppendBool(xmlAppendElement(element, name), value);
}

} // namespace artifact_detail

Artifact::ResourceImg::~ResourceImg()
{
    // Only a bound picture holds a reference. It is given back under the stored path, the same one
    // it was fetched with; with the image manager gone there is nothing to give it back to.
    if (image_ == nullptr)
        return;
    if (ImageManager* cache = artifact_detail::pictureCache())
        cache->releaseImage(path_);
}

ScalingImage* Artifact::ResourceImg::get(const std::string& path)
{
    // Once a picture is bound, later paths are ignored. After a failed fetch image_ is still null,
    // so the next call tries again.
    if (image_ != nullptr || path.empty())
        return image_;
    if (ImageManager* cache = artifact_detail::pictureCache()) {
        path_ = path;
        image_ = cache->getImage(path_);
    }
    return image_;
}

// The base is built first, so getId already has its value when promo_ is set.
Artifact::Artifact(const TiXmlElement* element) : ArtifactInfo(element), promo_(getId() == kPromoId) {}

Artifact::~Artifact()
{
    deletePromoWidget();
}

void Artifact::setPromoWidget(Widget* widget)
{
    // Setting the same widget again must change nothing, or it would be deleted and then kept.
    if (widget == promoWidget_)
        return;
    deletePromoWidget();
    promoWidget_ = widget;
}

void Artifact::deletePromoWidget()
{
    // Forgotten before it is detached and deleted, so a call back into this artifact meanwhile
    // finds no widget.
    Widget* widget = std::exchange(promoWidget_, nullptr);
    if (widget == nullptr)
        return;
    widget->detachFromParent();
    delete widget;
}

void Artifact::save(TiXmlElement* element) const
{
    if (element == nullptr)
        return;
    ArtifactInfo::save(element);
    artifact_detail::writeFlag(element, "Opened", opened_);
    artifact_detail::writeFlag(element, "Available", available_);
    artifact_detail::writeFlag(element, "OldAvailable", oldAvailable_);
    artifact_detail::writeFlag(element, "NotificationCompl", notificationCompl_);
}

void Artifact::load(const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    opened_ = artifact_detail::readFlag(element, "Opened");
    // Holds the value of the last save until updateAvailable works it out anew from the discovered
    // elements.
    available_ = artifact_detail::readFlag(element, "Available");
    oldAvailable_ = artifact_detail::readFlag(element, "OldAvailable");
    notificationCompl_ = artifact_detail::readFlag(element, "NotificationCompl");
}

bool Artifact::matchesElements(const std::vector<std::string>& names) const
{
    const std::vector<std::string>& elements = getElements();
    if (elements.empty() || names.size() != elements.size())
        return false;
    // Each name uses up one entry of the copy. For elements a, a, b the names a, b, a match, but
    // a, b, b fail, because no b is left for the second one.
    std::vector<std::string> left = elements;
    for (const std::string& name : names) {
        auto found = std::find(left.begin(), left.end(), name);
        if (found == left.end())
            return false;
        left.erase(found);
    }
    return true;
}

bool Artifact::open()
{
    if (promo_ || !available_ || opened_)
        return false;
    opened_ = true;
    return true;
}

ScalingImage* Artifact::getImage()
{
    if (promo_)
        return nullptr;
    // Tested before availability, because updateAvailable also marks an opened artifact available
    // and it would otherwise get the closed picture.
    if (opened_)
        return openImage_.get(getOpenImg());
    if (available_)
        return closedImage_.get(getCloseImg());
    return nullptr;
}

void Artifact::share(const std::string& network, SocialCallback callback) const
{
    ShareDataContainer::share(network, std::move(callback), getName());
}
