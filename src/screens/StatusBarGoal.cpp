/*
 * Shows a puzzle's target element as a scaled picture and a sentence. The settings come from
 * loadFromXml and the child widgets from willAppear, which then calls refresh to draw both.
 * Picture and sentence are handled apart, so a layout may have just one of them.
 */
#include "screens/StatusBarGoal.h"

#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "graphics/ImageRegion.h"
#include "model/Game.h"
#include "model/LogicEpisode.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <string>

void StatusBarGoal::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    // Without an element the defaults of the class stay: a height of 50 and the key
    // PUZ_TARGET_MSG.
    if (element == nullptr)
        return;
    iconHeight_ = xmlAttrFloat(element, "icon_height", 50.0f);
    messageKey_ = xmlAttrString(element, "msg_alias", "PUZ_TARGET_MSG");
}

void StatusBarGoal::willAppear()
{
    Widget::willAppear();
    textLabel_.reset(findChildAs<Label>("text", true));
    icon_.reset(findChildAs<JImage>("icon", true));
    refresh();
}

bool StatusBarGoal::onEvent(const Event& /*event*/)
{
    return false;
}

void StatusBarGoal::refresh()
{
    Game* game = ScreenServices::currentGame();
    LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
    // With no target the icon and the text keep what they had; nothing is cleared or hidden.
    if (episode == nullptr || !episode->hasParameter("targetElement"))
        return;
    const std::string name = episode->getParameter("targetElement");
    if (JImage* icon = icon_.get()) {
        ScreenServices* services = ScreenServices::instance();
        ElementImagesManager2* pictures = services != nullptr ? services->getElementImagesManager() : nullptr;
        const ImageRegion region = pictures != nullptr ? pictures->getElementRegion(name) : ImageRegion();
        icon->setImageRegion(region);
        const ofRectangle& rect = region.getRect();
        // An element without a picture gets no width.
        const float width = rect.height > 0.0f ? iconHeight_ * rect.width / rect.height : 0.0f;
        // The width follows the picture's proportions: at height 50, a region of 120 by 80 gives
        // 50 * 120 / 80 = 75.
        icon->setSize(ofRectangle(0, 0, width, iconHeight_));
    }
    if (Label* label = textLabel_.get())
        label->setText(false, formatText(ScreenServices::text(messageKey_), ScreenServices::text(name)));
}
