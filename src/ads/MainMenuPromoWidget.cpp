/*
 * Runs the banner through a timed cycle of states 0 to 6. In state 0 update takes an item from
 * MainMenuPromoOperator and locks PromoManager; setState does the entry work of a state and
 * restarts its clock; update then moves, scales and advances the banner until state 6 leads back
 * to 0. Touches, clicks and descriptions use item_ only while holdsLock_ is set.
 */
#include "ads/MainMenuPromoWidget.h"

#include "ads/MainMenuPromoOperator.h"
#include "ads/PromoManager.h"
#include "ads/PromoSlotItem.h"
#include "ads/PromoWidgetTools.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "ui/JImage.h"
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Eases over one second along a cosine: 0.25 s gives about 0.15, 0.5 s gives 0.5, and from 1 s on
// it stays at 1, so a long frame cannot overshoot the slide.
float ease(float elapsed)
{
    return (1.0f - std::cos(kPi * clamp01(elapsed))) / 2.0f;
}

} // namespace

MainMenuPromoWidget::MainMenuPromoWidget() = default;

MainMenuPromoWidget::~MainMenuPromoWidget()
{
    releaseLock();
}

void MainMenuPromoWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    const char* value = element != nullptr ? element->Attribute("show_animation") : nullptr;
    const std::string animation = value != nullptr ? value : "";
    // A missing or unknown name falls back to kAutomatic, where the banner's place decides the
    // side.
    showAnimation_ = animation == "SlideFromLeft"     ? kFromLeft
                     : animation == "SlideFromRight"  ? kFromRight
                     : animation == "SlideFromTop"    ? kFromTop
                     : animation == "SlideFromBottom" ? kFromBottom
                                                      : kAutomatic;
}

void MainMenuPromoWidget::willAppear()
{
    Widget::willAppear();
    // Each appearance begins a new cycle from the idle state; the banner stays hidden until the
    // slide in has given it a position.
    setVisible(false);
    image_ = PromoWidgetTools::findImage(this, "promo_image");
    state_ = 0;
    elapsed_ = 0.0f;
    pressed_ = false;
    item_ = nullptr;
    releaseLock();
}

void MainMenuPromoWidget::didDisappear()
{
    Widget::didDisappear();
    releaseLock();
}

void MainMenuPromoWidget::releaseLock()
{
    // The flag pairs each unlock with one lock, so the destructor, didDisappear, willAppear and
    // the idle state can all call this without unlocking twice.
    if (holdsLock_) {
        holdsLock_ = false;
        PromoManager::instance().unlock();
    }
}

ofPoint MainMenuPromoWidget::getHiddenPosition() const
{
    const ofRectangle xml = getXmlFrame();
    const ofRectangle bounds = getBounds();
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float designWidth = static_cast<float>(scaler.getDesignWidth());
    const float designHeight = static_cast<float>(scaler.getDesignHeight());
    switch (showAnimation_) {
    case kFromLeft:
        return ofPoint(-bounds.width, xml.y);
    case kFromRight:
        return ofPoint(designWidth, xml.y);
    case kFromTop:
        return ofPoint(xml.x, -bounds.height);
    case kFromBottom:
        return ofPoint(xml.x, designHeight);
    default:
        // The centre decides the side: in a design 1000 wide, a banner at x 100 with width 200 has
        // its centre at 200, below 500, and comes from the left. A centre exactly in the middle
        // goes right.
        return ofPoint(xml.x + xml.width / 2.0f < designWidth / 2.0f ? -bounds.width : designWidth, xml.y);
    }
}

void MainMenuPromoWidget::setState(int state)
{
    state_ = state;
    elapsed_ = 0.0f;
    // An item that is missing or no longer ready ends the cycle at whichever step comes next. The
    // following update then finds state 0, drops the lock and asks for another item.
    if (state != 0 && (item_ == nullptr || !item_->isReady())) {
        state_ = 0;
        setVisible(false);
        return;
    }
    switch (state_) {
    case 0:
        setVisible(false);
        break;
    case 1:
        setVisible(false);
        // The picture is set while the banner is still hidden, and the frame is fitted only when
        // showPicture succeeds.
        if (image_ != nullptr && PromoWidgetTools::showPicture(image_, item_->image))
            fitPicture();
        break;
    case 2:
        setVisible(false);
        if (image_ != nullptr)
            image_->setScale(1.0f);
        break;
    case 3:
        setVisible(true);
        // State 3 is entered once per cycle, after the slide in, so an item whose cycle breaks off
        // earlier is not reported as shown.
        PromoWidgetTools::sendShown(item_, "promo_2_0_main_menu_promo_showed");
        break;
    default:
        setVisible(true);
        if (image_ != nullptr)
            image_->setScale(1.0f);
        break;
    }
}

void MainMenuPromoWidget::fitPicture()
{
    ScalingImage* picture = image_->getImage();
    const float width = picture != nullptr ? picture->getWidth() : 0.0f;
    const float height = picture != nullptr ? picture->getHeight() : 0.0f;
    const ofRectangle xml = getXmlFrame();
    if (width <= 0.0f || height <= 0.0f || xml.width <= 0.0f || xml.height <= 0.0f) {
        // No room laid out (or no picture): the picture at its own size.
        image_->setFrame(ofRectangle(0, 0, width, height));
        setSize(image_->getBounds());
        return;
    }
    // Whatever size the server's picture has, it keeps its proportions inside
    // the banner's frame, centred.
    const ofRectangle room(0, 0, xml.width, xml.height);
    // The widget takes the size of the whole frame, not of the fitted picture, so the touch test
    // and the hidden position go by the frame.
    setSize(room);
    const ofRectangle source(0, 0, width, height);
    image_->setFrame(JImage::contentDestination(JImage::kContentAspectFit, room, room, source));
}

void MainMenuPromoWidget::update(JTime frameTime)
{
    Widget::update(frameTime);
    // Time beyond a state's limit is dropped, because setState restarts the clock at 0: a long
    // frame lengthens the cycle but never skips a state.
    if (state_ >= 1 && state_ <= 6)
        elapsed_ += static_cast<float>(frameTime.seconds());
    const ofRectangle xml = getXmlFrame();
    const ofPoint start = getHiddenPosition();
    switch (state_) {
    case 0:
        // The lock is held from taking an item until its cycle ends, so that
        // a list arriving while the banner idles applies at once.
        releaseLock();
        item_ = MainMenuPromoOperator::instance().nextItem();
        // With no item ready the state stays 0, so the operator is asked again on the next update.
        if (item_ != nullptr) {
            PromoManager::instance().lock();
            holdsLock_ = true;
            setState(1);
        }
        break;
    case 1:
        if (elapsed_ >= 2.0f)
            setState(2);
        break;
    case 2: {
        const float f = ease(elapsed_);
        // Moves along the line from the hidden position to the laid out one: from x -200 to 100,
        // half a second gives f = 0.5 and x = -50. The position is set before the banner becomes
        // visible, so it does not flash at its old place.
        setPosition(start.x + f * (xml.x - start.x), start.y + f * (xml.y - start.y));
        setVisible(true);
        if (elapsed_ >= 1.0f)
            setState(3);
        break;
    }
    case 3:
        if (elapsed_ >= 3.0f)
            setState(4);
        break;
    case 4: {
        const float u = clamp01(elapsed_ / 3.0f);
        const float a = clamp01(elapsed_ / 0.15f);
        const float b = clamp01((3.0f - elapsed_) / 0.45f);
        // The sine makes three full waves in 3 s, while a fades the pulse in over the first 0.15 s
        // and b fades it out over the last 0.45 s, so the scale starts and ends at 1. At 0.25 s
        // the sine is 1 and both fades are 1, giving 1.05; at 2.75 s the sine is -1 and b is about
        // 0.56, giving about 0.97.
        if (image_ != nullptr)
            image_->setScale(1.0f + 0.05f * std::sin(6.0f * kPi * u) * std::min(a, b));
        if (u >= 1.0f)
            setState(5);
        break;
    }
    case 5:
        if (elapsed_ >= 7.0f)
            setState(6);
        break;
    case 6: {
        const float f = ease(elapsed_);
        setPosition(xml.x + f * (start.x - xml.x), xml.y + f * (start.y - xml.y));
        if (elapsed_ >= 1.0f) {
            // The lock is still held here; the next update releases it before taking another item.
            state_ = 0;
            elapsed_ = 0.0f;
            setVisible(false);
        }
        break;
    }
    default:
        break;
    }
}

bool MainMenuPromoWidget::isInside(const ofPoint& point) const
{
    // The point is brought into the banner's own coordinates, so the test follows the slide.
    // Points exactly on the border count as outside.
    const ofPoint local = getWorldToLocalMatrix().applyToPoint(point);
    const ofRectangle bounds = getBounds();
    return local.x > 0 && local.y > 0 && local.x < bounds.width && local.y < bounds.height;
}

bool MainMenuPromoWidget::touchDown(const ofPoint& point)
{
    if (!isInside(point))
        return false;
    pressed_ = true;
    return true;
}

void MainMenuPromoWidget::touchUp(const ofPoint& point)
{
    if (!holdsLock_ || item_ == nullptr || !item_->isReady())
        return;
    // A tap needs both the press and the release inside the banner; the press is used up even when
    // the release lands elsewhere.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && isInside(point))
        click();
}

void MainMenuPromoWidget::click()
{
    if (holdsLock_)
        PromoWidgetTools::click(item_, "promo_2_0_main_menu_promo_click");
}

void MainMenuPromoWidget::describe(std::string& out) const
{
    Widget::describe(out);
    out += " state=" + std::to_string(state_) + PromoWidgetTools::itemText(holdsLock_ ? item_ : nullptr);
}
