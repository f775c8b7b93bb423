/*
 * Writes the amount of mana into a label and lines pictures up with the number. The work is done
 * in refresh, reached from willAppear, from events and, while the font is missing, from update.
 * refresh sets the text before it measures, so the number is current even when the pictures have
 * to wait.
 */
#include "ui/ManaWidget.h"

#include "core/Config.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingFont.h"
#include "ui/JImage.h"
#include "ui/Label.h"
#include "ui/WidgetServices.h"

#include <fmt/format.h>

const std::string ManaWidget::kCommodityChanged = "commodity_cgf_changed";

ManaWidget::ManaWidget()
{
    // Only the existence of the good matters here; the amount is dropped. The answer is not asked
    // for again, and without it refresh does nothing.
    uint64_t amount = 0;
    WidgetServices* services = WidgetServices::instance();
    hasManaGood_ = services != nullptr && services->readGoodAmount("mana", amount);
}

ManaWidget::~ManaWidget()
{
    endLiveness();
}

void ManaWidget::willAppear()
{
    Widget::willAppear();
    refresh();
    subscribe(kBlinkMana);
    subscribe(kCommodityChanged);
    subscribe(kUpdateManaWidget);
}

void ManaWidget::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

void ManaWidget::update(JTime elapsed)
{
    Widget::update(elapsed);
    if (!measurePending_)
        return;
    auto* label = dynamic_cast<Label*>(findChild("value", true));
    // A missing label also leads to refresh, which clears measurePending_ and so ends the retry.
    if (label == nullptr || label->getFont() != nullptr)
        refresh();
}

bool ManaWidget::onEvent(const Event& event)
{
    if (event.name == kCommodityChanged || event.name == kBlinkMana)
        refresh();
    else if (event.name == kUpdateManaWidget)
        willAppear();
    return false;
}

void ManaWidget::refresh()
{
    measurePending_ = false;
    uint64_t amount = 0;
    WidgetServices* services = WidgetServices::instance();
    if (!hasManaGood_ || services == nullptr || !services->readGoodAmount("mana", amount))
        return;
    auto* label = dynamic_cast<Label*>(findChild("value", true));
    if (label == nullptr)
        return;
    label->setFormatEnabled(false);
    ofRectangle frame = label->getFrame();
    // fmt prints each doubled brace as one, so colour ff00ff00 and amount 25 give
    // "{{color=ff00ff00}}25{{/color}}".
    label->setText(false, fmt::format("{{{{color={:08x}}}}}{}{{{{/color}}}}", label->getColor(), amount));

    Config* config = services->getConfig();
    bool unlimited = config != nullptr && config->getBool("mana_unlimited_enable") &&
                     config->getBool("mana_unlimited_purchased");
    ScalingFont* font = label->getFont();
    // Without a font the number cannot be measured: the pictures stay where
    // they are until the font arrives (update).
    if (font == nullptr) {
        measurePending_ = true;
        return;
    }
    int measured = static_cast<int>(font->stringWidth(unlimited ? std::string("666") : std::to_string(amount), false));

    if (auto* icon = dynamic_cast<JImage*>(findChild("icon", true))) {
        ofRectangle place = icon->getFrame();
        unsigned horizontal = alignHorizontal(label->getAlign());
        // Value 1 puts the icon left of the label's frame, 3 left of a number that ends at the
        // frame's right edge; other values leave it alone. For 3, with frame x 100, width 80,
        // number 30 and icon 20, x is 130.
        if (horizontal == 1) {
            place.x = frame.x - place.width;
            icon->setFrame(place);
        } else if (horizontal == 3) {
            place.x = frame.x + frame.width - static_cast<float>(measured) - place.width;
            icon->setFrame(place);
        }
    }
    if (auto* glow = dynamic_cast<JImage*>(findChild("glow", true))) {
        ofRectangle place = glow->getFrame();
        // Counts back from the right edge whatever the alignment. With frame x 100, width 80 and
        // number 31, the integer half is 15 and the centre 165; a glow 40 wide gets x 145.
        int centre = static_cast<int>(frame.x + frame.width - static_cast<float>(measured / 2));
        place.x = static_cast<float>(centre) - place.width / 2.0f;
        glow->setFrame(place);
    }
}
