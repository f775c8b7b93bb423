/*
 * Draws a list of offers and turns touches into two callbacks, one for a completed offer and one
 * for closing. The layout is in window points: buttonFrame places the buttons for draw and
 * dumpLine, while touch works out the row from the same constants, so the two must change
 * together. draw keeps the width it was given, and later touches are tested against it. An empty
 * completion callback means a wall without buttons; closing clears it, so a closed wall has none
 * either.
 */
#include "platform/host/HouseOfferWallPanel.h"

#include "core/StringUtils.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostTexts.h"
#include "platform/host/HouseAdPanel.h"

#include <fmt/format.h>

#include <string>

// The device profile's width serves touches and dumps that come before the first draw.
HouseOfferWallPanel::HouseOfferWallPanel(std::string network, std::vector<Offer> offers, Completed completed,
                                         Closed closed)
    : network_(std::move(network)), offers_(std::move(offers)), completed_(std::move(completed)),
      closed_(std::move(closed)), widthPoints_(DeviceProfile::current().screenWidth)
{
}

void HouseOfferWallPanel::close()
{
    if (!open_)
        return;
    open_ = false;
    finish();
    completed_ = nullptr;
    // Moved to a local first, so the callback runs once and stays alive while it runs, whatever it
    // does to the panel; no member is used after it.
    Closed closed = std::move(closed_);
    closed_ = nullptr;
    if (closed)
        closed();
}

void HouseOfferWallPanel::complete(size_t index)
{
    if (open_ && completed_ && index < offers_.size())
        completed_(offers_[index]);
}

void HouseOfferWallPanel::touch(Touch phase, float x, float y)
{
    if (phase != Touch::Up)
        return;
    if (HouseAdPanel::isOnCloseButton(widthPoints_, x, y)) {
        close();
        return;
    }
    // The test against kTop comes before the cast, as a negative row has no size_t value. At y 130
    // the row is (130 - 80) / 44, cut to 1. The whole row height counts, gaps between buttons
    // included, and complete drops rows past the last offer.
    if (y >= kTop && x >= widthPoints_ * 0.6f) {
        const size_t row = static_cast<size_t>((y - kTop) / kRowHeight);
        complete(row);
    }
}

void HouseOfferWallPanel::back()
{
    close();
}

void HouseOfferWallPanel::buttonFrame(size_t index, float widthPoints, float& x, float& y, float& w, float& h)
{
    // At width 320, button 1 has x 192, y 128, width 112 and height 36, centred in its row of 124
    // to 168.
    x = widthPoints * 0.6f;
    y = kTop + kRowHeight * static_cast<float>(index) + 4.0f;
    w = widthPoints * 0.35f;
    h = kRowHeight - 8.0f;
}

void HouseOfferWallPanel::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.1f, 0.12f, 0.18f, 1.0f);
    overlay.drawText(titleText(), 12.0f * scale, 40.0f * scale, scale, 1.0f, 1.0f);
    const std::string complete = completeText();
    for (size_t i = 0; i < offers_.size(); ++i) {
        // Each offer on the line of its button, the caption in the middle of the button.
        float x, y, w, h;
        buttonFrame(i, widthPoints, x, y, w, h);
        // Taking 24 off leaves 12 points at the left edge and 12 before the button.
        overlay.drawTextIn(offerText(i), 12.0f * scale, y * scale, (x - 24.0f) * scale, h * scale, false, scale, 1.0f,
                           1.0f);
        if (completed_) {
            overlay.fillRect(x * scale, y * scale, w * scale, h * scale, 0.2f, 0.5f, 0.3f, 1.0f);
            overlay.drawTextIn(complete, x * scale, y * scale, w * scale, h * scale, true, scale, 1.0f, 1.0f);
        }
    }
    const std::string caption = captionText();
    overlay.drawText(caption, (widthPoints * scale - overlay.textWidth(caption, scale)) * 0.5f,
                     (heightPoints - 24.0f) * scale, scale, 1.0f, 1.0f);
    HouseAdPanel::drawCloseButton(overlay, widthPoints, scale);
}

std::string HouseOfferWallPanel::titleText() const
{
    return HostTexts::localised("HOUSE_WALL_TITLE", "Offers") + " (" + network_ + ")";
}

std::string HouseOfferWallPanel::offerText(size_t index) const
{
    const Offer& offer = offers_[index];
    return HostTexts::localised(offer.titleKey, offer.title) + ": " + std::to_string(offer.credit);
}

std::string HouseOfferWallPanel::completeText()
{
    return HostTexts::localised("HOUSE_WALL_COMPLETE", "Complete");
}

std::string HouseOfferWallPanel::captionText()
{
    return HostTexts::localised("HOUSE_AD_CAPTION", HouseAdPanel::kCaption);
}

std::string HouseOfferWallPanel::dumpLine() const
{
    std::string buttons;
    // Each frame is x,y,w,h joined by semicolons; at width 320 the first is 192,84,112,36.
    for (size_t i = 0; completed_ && i < offers_.size(); ++i) {
        float x, y, w, h;
        buttonFrame(i, widthPoints_, x, y, w, h);
        buttons += fmt::format("{}{:g},{:g},{:g},{:g}", buttons.empty() ? "" : ";", x, y, w, h);
    }
    std::string offers;
    for (size_t i = 0; i < offers_.size(); ++i)
        offers += (i == 0 ? "" : "|") + offerText(i);
    return "housead kind=wall tag=" + network_ + " state=" + (open_ ? "playing" : "closing") + " frame=1/1 close=" +
           HouseAdPanel::closeRectText(widthPoints_) + " complete=" + (buttons.empty() ? "-" : buttons) +
           " title=" + dumpQuoted(titleText()) + " offers=" + dumpQuoted(offers) + " button=" +
           dumpQuoted(completed_ ? completeText() : std::string()) + " caption=" + dumpQuoted(captionText());
}
