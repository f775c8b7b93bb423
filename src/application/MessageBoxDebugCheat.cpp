/*
 * Draws a scrolling list of configuration keys and values over the whole screen, with the message
 * box's own widgets on top. Touches and frames share one state: a drag fills drag_ and velocity_,
 * the release folds drag_ into scroll_, and update() then moves scroll_ by the fading velocity_.
 * Keys are taken once, but render() asks for their values again on each frame, so a changed value
 * shows at once.
 */
#include "application/MessageBoxDebugCheat.h"

#include "core/Config.h"
#include "core/ServiceHooks.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScreenScaler.h"
#include "graphics/ofGraphics.h"

namespace message_box_debug_cheat_detail {

Config* config()
{
    ServiceHooks* services = ServiceHooks::instance();
    return services != nullptr ? services->getConfig() : nullptr;
}

} // namespace message_box_debug_cheat_detail

MessageBoxDebugCheat::MessageBoxDebugCheat(const std::string& layoutFile) : JMessageBox(layoutFile)
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    setFrame(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.getDesignWidth()),
                         static_cast<float>(scaler.getDesignHeight())));
    if (Config* config = message_box_debug_cheat_detail::config())
        config->getKeys(keys_, std::string(), false);
}

MessageBoxDebugCheat::~MessageBoxDebugCheat()
{
    endLiveness();
}

std::string MessageBoxDebugCheat::lineText(const std::string& key)
{
    Config* config = message_box_debug_cheat_detail::config();
    // The secret test comes first, so a secret key shows "***" even without a configuration, and
    // its value is not read.
    const std::string value = Config::isSecretKey(key) ? std::string("***")
                              : config != nullptr     ? config->getString(key)
                                                      : std::string();
    return key + " = " + value;
}

void MessageBoxDebugCheat::willAppear()
{
    JMessageBox::willAppear();
    if (Widget* close = findChild("close", true)) {
        const ofRectangle frame = close->getFrame();
        const float width = static_cast<float>(ScreenScaler::instance().getDesignWidth());
        // Placed from the design width, not from the old x, so repeated calls give the same spot:
        // width 320 and a 40 wide button give x = 280.
        close->setFrame(ofRectangle(width - frame.width, 0.0f, frame.width, frame.height));
    }
}

void MessageBoxDebugCheat::update(JTime elapsed)
{
    JMessageBox::update(elapsed);
    if (dragging_)
        return;
    const float t = static_cast<float>(elapsed.milliseconds());
    // At friction 1 a 16 ms frame keeps 1 / 1.16, about 0.86, of the speed. Velocity 10 becomes
    // 8.6 and moves the list 8.6 * 0.8 = 6.9 units.
    const float keep = 1.0f / (friction_ * t * 0.01f + 1.0f);
    velocity_ = ofPoint(velocity_.x * keep, velocity_.y * keep, velocity_.z * keep);
    const float step = t * 0.05f;
    scroll_ = ofPoint(scroll_.x + velocity_.x * step, scroll_.y + velocity_.y * step, scroll_.z + velocity_.z * step);
}

void MessageBoxDebugCheat::render()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float height = static_cast<float>(scaler.getScreenHeight());
    ofSetColor(0, 0, 0, 255);
    ofRect(0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()), height);
    ofSetColor(255, 255, 255, 255);
    ServiceHooks* services = ServiceHooks::instance();
    FontManager* fonts = services != nullptr ? services->getFontManager() : nullptr;
    ScalingFont* font = fonts != nullptr ? fonts->getFont("small") : nullptr;
    const ofPoint offset = getOffset();
    for (size_t i = 0; font != nullptr && i < keys_.size(); ++i) {
        const float y = kLineHeight * static_cast<float>(i + 1) + offset.y;
        // Skips lines off the screen: at offset -50 the first line has y = -30 and is left out,
        // the second has y = -10 and is drawn.
        if (y > -kLineHeight && y < height)
            font->drawString(lineText(keys_[i]), offset.x, y);
    }
    JMessageBox::render();
}

bool MessageBoxDebugCheat::touchDown(const ofPoint& point)
{
    JMessageBox::touchDown(point);
    touchStart_ = point;
    lastTouch_ = point;
    dragging_ = true;
    return true;
}

void MessageBoxDebugCheat::touchMoved(const ofPoint& point)
{
    Widget::touchMoved(point);
    if (!dragging_)
        return;
    drag_ = ofPoint(point.x - touchStart_.x, point.y - touchStart_.y, point.z - touchStart_.z);
    velocity_ = ofPoint(point.x - lastTouch_.x, point.y - lastTouch_.y, point.z - lastTouch_.z);
    lastTouch_ = point;
}

void MessageBoxDebugCheat::touchUp(const ofPoint& point)
{
    Widget::touchUp(point);
    dragging_ = false;
    // Taken before drag_ is cleared, so the list does not jump: scroll -40 with drag -30 becomes
    // scroll -70 with drag 0.
    scroll_ = getOffset();
    drag_ = ofPoint(0.0f, 0.0f, 0.0f);
}
