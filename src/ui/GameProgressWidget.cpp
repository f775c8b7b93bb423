/*
 * Turns a package's progress into a percentage label and a visibility each time the widget
 * appears. loadFromXml stores the package name and the hide flag; willAppear then fetches the
 * reading and passes it to refresh, which leaves text and visibility untouched when the reading or
 * the label is absent.
 */
#include "ui/GameProgressWidget.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "ui/Label.h"
#include "ui/PackageReading.h"
#include "ui/WidgetServices.h"

GameProgressWidget::GameProgressWidget() = default;

GameProgressWidget::~GameProgressWidget() = default;

void GameProgressWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    gameName_ = xmlAttrString(element, "game", emptyString);
    hideWhenCompleted_ = xmlAttrBool(element, "hide", true);
}

void GameProgressWidget::willAppear()
{
    Widget::willAppear();
    // Read now and not kept: the package may be reloaded while the screen shows.
    PackageReading package;
    WidgetServices* services = WidgetServices::instance();
    bool found = !gameName_.empty() && services != nullptr && services->readPackage(gameName_, package);
    valueLabel_.reset(dynamic_cast<Label*>(findChild("value", true)));
    refresh(found ? &package : nullptr);
}

void GameProgressWidget::refresh(const PackageReading* package)
{
    Label* label = valueLabel_.get();
    if (package == nullptr || label == nullptr)
        return;
    // Completion with hiding on wins over the unlocked flag.
    if (package->completed && hideWhenCompleted_)
        setVisible(false);
    else
        setVisible(package->unlocked);
    label->setText(false, std::to_string(percentOf(package->done, package->total)) + "%");
}

int GameProgressWidget::percentOf(unsigned done, unsigned total)
{
    if (total == 0)
        return 0;
    // With 1 done of 3 the share is 33.33 and the result 33; 2 of 3 gives 66, as the cast drops
    // the fraction.
    float share = 100.0f / static_cast<float>(total);
    return static_cast<int>(static_cast<float>(done) * share);
}
