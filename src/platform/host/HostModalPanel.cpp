/*
 * Lays out, draws and handles input for a panel whose position comes from the subclass's `frame`.
 * drawPanel stores the window size, and touch and drawCentred work from that stored size, so a
 * subclass calls drawPanel before it draws its texts. Positions are kept in points and multiplied
 * by `scale` only when handed to the overlay.
 */
#include "platform/host/HostModalPanel.h"

#include "platform/host/DeviceProfile.h"
#include "platform/host/HostOverlay.h"

HostModalPanel::HostModalPanel()
{
    // The device's size stands in until the first drawPanel, so that an earlier touch has a window
    // to measure against.
    DeviceProfile profile = DeviceProfile::current();
    widthPoints_ = profile.screenWidth;
    heightPoints_ = profile.screenHeight;
}

void HostModalPanel::buttonFrame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const
{
    float px, py, pw, ph;
    frame(widthPoints, heightPoints, px, py, pw, ph);
    x = px;
    // The row is cut from the panel's bottom: a frame at y 100 and 200 high puts it at 256 to 300.
    y = py + ph - kButtonHeight;
    w = pw;
    h = kButtonHeight;
}

void HostModalPanel::touch(Touch phase, float x, float y)
{
    if (phase != Touch::Up)
        return;
    float bx, by, bw, bh;
    buttonFrame(widthPoints_, heightPoints_, bx, by, bw, bh);
    // Left and top edges count as inside, right and bottom edges do not.
    if (x >= bx && x < bx + bw && y >= by && y < by + bh)
        finish();
}

void HostModalPanel::back()
{
    finish();
}

void HostModalPanel::drawPanel(HostOverlay& overlay, float widthPoints, float heightPoints, float scale)
{
    widthPoints_ = widthPoints;
    heightPoints_ = heightPoints;
    overlay.fillRect(0.0f, 0.0f, widthPoints * scale, heightPoints * scale, 0.0f, 0.0f, 0.0f, 0.4f);
    float x, y, w, h;
    frame(widthPoints, heightPoints, x, y, w, h);
    overlay.fillRect(x * scale, y * scale, w * scale, h * scale, 0.95f, 0.95f, 0.95f, 1.0f);
    float bx, by, bw, bh;
    buttonFrame(widthPoints, heightPoints, bx, by, bw, bh);
    overlay.fillRect(bx * scale, by * scale, bw * scale, 1.0f * scale, 0.7f, 0.7f, 0.7f, 1.0f);
}

void HostModalPanel::drawCentred(HostOverlay& overlay, const std::string& text, float top, float grey,
                                 float scale) const
{
    float x, y, w, h;
    frame(widthPoints_, heightPoints_, x, y, w, h);
    float width = overlay.textWidth(text, scale);
    // The panel's centre is in points but the text width is already in pixels, so only the former
    // is scaled: x 20, w 280, scale 2 and a 100 pixel text start at 270.
    overlay.drawText(text, (x + w / 2.0f) * scale - width / 2.0f, top * scale, scale, grey, 1.0f);
}
