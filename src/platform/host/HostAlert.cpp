/*
 * Shows a one-button alert as a panel on the host overlay's stack. show() builds the alert and
 * hands its ownership to the overlay, which then works through the overrides: frame() gives the
 * geometry that draw() also uses, and removed() runs the optional callback.
 */
#include "platform/host/HostAlert.h"

#include "core/StringUtils.h"
#include "core/Trace.h"
#include "platform/host/HostOverlay.h"

HostAlert::HostAlert(std::string title, std::string message, std::string button, std::function<void()> closed)
    : title_(std::move(title)), message_(std::move(message)), button_(std::move(button)), closed_(std::move(closed))
{
}

HostAlert* HostAlert::show(const std::string& title, const std::string& message, const std::string& button)
{
    Trace::write("device", "alert " + title);
    auto alert = std::make_unique<HostAlert>(title, message, button);
    // The returned pointer does not own the alert, so a caller must not delete it.
    return static_cast<HostAlert*>(HostOverlay::instance().push(std::move(alert)));
}

void HostAlert::frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const
{
    // In a 1024 x 768 window this gives x = 372 and y = 314, which puts the title at y = 330 and
    // the message at y = 358.
    x = (widthPoints - kWidth) / 2.0f;
    y = (heightPoints - kHeight) / 2.0f;
    w = kWidth;
    h = kHeight;
}

void HostAlert::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    drawPanel(overlay, widthPoints, heightPoints, scale);
    // Title, message and button word, each centred on its line.
    float x, y, w, h;
    frame(widthPoints, heightPoints, x, y, w, h);
    drawCentred(overlay, title_, y + 16.0f, 0.0f, scale);
    drawCentred(overlay, message_, y + 44.0f, 0.25f, scale);
    drawCentred(overlay, button_, y + h - kButtonHeight + 13.0f, 0.1f, scale);
}

std::string HostAlert::dumpLine() const
{
    return "alert title=" + dumpQuoted(title_) + " message=" + dumpQuoted(message_) +
           " button=" + dumpQuoted(button_);
}

void HostAlert::removed()
{
    // The callback may be empty, as it is for alerts made by show(), and calling an empty
    // std::function would throw.
    if (closed_)
        closed_();
}
