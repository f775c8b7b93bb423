#include "platform/host/HostAlert.h"

#include "core/StringUtils.h"
#include "core/Trace.h"
#include "platform/host/DeviceProfile.h"

HostAlert::HostAlert(std::string title, std::string message, std::string button, std::function<void()> closed)
    : title_(std::move(title)), message_(std::move(message)), button_(std::move(button)), closed_(std::move(closed))
{
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

HostAlert* HostAlert::show(const std::string& title, const std::string& message, const std::string& button)
{
    Trace::write("device", "alert " + title);
    auto alert = std::make_unique<HostAlert>(title, message, button);
    return static_cast<HostAlert*>(HostOverlay::instance().push(std::move(alert)));
}

void HostAlert::buttonFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h)
{
    x = (widthPoints - kWidth) / 2.0f;
    y = (heightPoints - kHeight) / 2.0f + kHeight - kButtonHeight;
    w = kWidth;
    h = kButtonHeight;
}

void HostAlert::touch(Touch phase, float x, float y)
{
    if (phase != Touch::Up)
        return;
    float bx, by, bw, bh;
    buttonFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    if (x >= bx && x < bx + bw && y >= by && y < by + bh)
        finish();
}

void HostAlert::back()
{
    finish();
}

void HostAlert::draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    // The game dimmed, the box, its button row.
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 0.4f);
    float x = (widthPoints - kWidth) / 2.0f;
    float y = (heightPoints - kHeight) / 2.0f;
    overlay.fillRect(x * scale, y * scale, kWidth * scale, kHeight * scale, 0.95f, 0.95f, 0.95f, 1.0f);
    float bx, by, bw, bh;
    buttonFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, 1.0f * scale, 0.7f, 0.7f, 0.7f, 1.0f);
    // Title, message and button word, each centred on its line.
    auto centred = [&](const std::string& text, float top, float grey) {
        float width = overlay.textWidth(text, scale);
        overlay.drawText(text, (x + kWidth / 2.0f) * scale - width / 2.0f, top * scale, scale, grey, 1.0f);
    };
    centred(title_, y + 16.0f, 0.0f);
    centred(message_, y + 44.0f, 0.25f);
    centred(button_, by + 13.0f, 0.1f);
}

std::string HostAlert::dumpLine() const
{
    return "alert title=" + dumpQuoted(title_) + " message=" + dumpQuoted(message_) +
           " button=" + dumpQuoted(button_);
}

void HostAlert::removed()
{
    if (closed_)
        closed_();
}
