/*
 * Moves a knob through four states. A touch on the idle knob starts the drag, touchUp chooses
 * between the confirmation box and the glide home, and dialogDidClose either resets the package or
 * sends the knob back. update performs the glide and sets the fade from the knob's distance. The
 * start position saved by willAppear is both the place the knob returns to and the height it keeps
 * while moving, so it has to be recorded before a drag begins.
 */
#include "menus/DragResetWidget.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/XmlUtils.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/JMessageBox.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <cmath>
#include <fmt/format.h>
#include <tinyxml.h>

const std::string DragResetWidget::kConfirmText = "MESSAGEBOX_RESET_CONFIRM";
const std::string DragResetWidget::kYesCaption = "MESSAGEBOX_YES";
const std::string DragResetWidget::kNoCaption = "MESSAGEBOX_NO";

namespace drag_reset_detail {

// The knob glides home at this rate per second of the distance left.
constexpr float kReturnRate = 10.0f;
// Within this distance of home it snaps there.
constexpr float kSnapDistance = 1.0f;
// A threshold of this or less is taken from the target's width.
constexpr float kLeastThreshold = 1.0f;
constexpr double kTargetShare = 0.3;

float centreX(const Widget* widget)
{
    ofRectangle frame = widget->getFrame();
    return frame.x + frame.width / 2.0f;
}

Widget* directChild(Widget& parent, const TiXmlElement* element, const char* attribute)
{
    const char* name = element->Attribute(attribute);
    return name != nullptr ? parent.findChild(name, false) : nullptr;
}

} // namespace drag_reset_detail

DragResetWidget::DragResetWidget() = default;

DragResetWidget::DragResetWidget(const std::string& name) : Widget(name) {}

DragResetWidget::~DragResetWidget()
{
    endLiveness();
}

void DragResetWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    dragWidget_.reset(drag_reset_detail::directChild(*this, element, "drag"));
    targetWidget_.reset(drag_reset_detail::directChild(*this, element, "target"));
    alphaWidget_.reset(drag_reset_detail::directChild(*this, element, "alpha"));
    resetPackage_ = xmlAttrString(element, "reset", std::string());
    if (const char* threshold = element->Attribute("threshold"))
        threshold_ = ofToFloat(threshold);
}

void DragResetWidget::willAppear()
{
    Widget::willAppear();
    if (Widget* knob = dragWidget_.get())
        dragStart_ = knob->getPosition();
    Widget* target = targetWidget_.get();
    // A target 200 wide gives a threshold of 60. The result replaces the member, so once it is
    // above 1 later appearances keep it.
    if (target != nullptr && threshold_ <= drag_reset_detail::kLeastThreshold)
        threshold_ = static_cast<float>(drag_reset_detail::kTargetShare * target->getFrame().width);
}

bool DragResetWidget::touchDown(const ofPoint& point)
{
    Widget* knob = dragWidget_.get();
    // Only an idle knob can be grabbed; while it glides home or the box is open, the touch goes to
    // Widget instead.
    if (knob != nullptr && targetWidget_ && dragState_ == kIdle) {
        // The knob's frame is in this widget's own coordinates, so the point is brought into them
        // before the comparison.
        ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
        ofRectangle frame = knob->getFrame();
        if (local.x > frame.x && local.y > frame.y && local.x < frame.x + frame.width &&
            local.y < frame.y + frame.height) {
            ofPoint position = knob->getPosition();
            // Keeps the knob from jumping to the finger: a knob at x 50 grabbed at 60 stores -10,
            // and a move to 90 puts it at 80. touchMoved must add the offset to the same
            // untransformed kind of point.
            dragOffset_ = ofPoint(position.x - point.x, position.y - point.y, position.z - point.z);
            dragState_ = kDragging;
            return true;
        }
    }
    return Widget::touchDown(point);
}

void DragResetWidget::touchMoved(const ofPoint& point)
{
    Widget* knob = dragWidget_.get();
    if (dragState_ == kDragging && knob != nullptr)
        knob->setPosition(point.x + dragOffset_.x, dragStart_.y);
    Widget::touchMoved(point);
}

void DragResetWidget::touchUp(const ofPoint& point)
{
    Widget* knob = dragWidget_.get();
    Widget* target = targetWidget_.get();
    if (knob != nullptr && target != nullptr) {
        float distance = std::fabs(drag_reset_detail::centreX(knob) - drag_reset_detail::centreX(target));
        // Centres are compared, so the two widths may differ. With a threshold of 60, centres 50
        // apart open the box, while exactly 60 apart sends the knob back.
        if (distance < threshold_) {
            // Set before the box is requested, because dialogDidClose handles a null dialog only
            // in this state.
            dragState_ = kConfirming;
            if (WidgetServices* services = WidgetServices::instance())
                services->showMessageBox(this, 0, kConfirmText, kYesCaption, kNoCaption);
        } else {
            dragState_ = kReturning;
        }
    }
    Widget::touchUp(point);
}

void DragResetWidget::update(JTime elapsed)
{
    Widget* knob = dragWidget_.get();
    if (knob != nullptr && targetWidget_) {
        bool skipFade = false;
        if (dragState_ == kReturning) {
            ofPoint position = knob->getPosition();
            float diff = dragStart_.x - position.x;
            // Each glide step covers just a share of the distance left, so the snap is what ends
            // the glide and makes the knob idle again.
            if (std::fabs(diff) <= drag_reset_detail::kSnapDistance) {
                knob->setPosition(dragStart_.x, dragStart_.y);
                dragState_ = kIdle;
                skipFade = true;
            } else {
                // The sign of diff gives the direction. With 100 left and 0.016 s elapsed the step
                // is 16, leaving 84, so the knob slows down as it nears home.
                float step = diff * drag_reset_detail::kReturnRate * static_cast<float>(elapsed.seconds());
                knob->setPosition(position.x + step, dragStart_.y);
            }
        }
        Widget* alpha = alphaWidget_.get();
        if (!skipFade && dragState_ != kIdle && alpha != nullptr) {
            float distance = std::fabs(drag_reset_detail::centreX(knob) - drag_reset_detail::centreX(alpha));
            float width = alpha->getFrame().width;
            // At distance 30 and width 120 the alpha is 0.25; from one width outward it is 1. A
            // zero width also takes the 1, so there is no division by zero.
            alpha->setAlpha(distance < width ? distance / width : 1.0f);
        }
    }
    Widget::update(elapsed);
}

void DragResetWidget::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    (void)tag;
    // The cast gives null for a missing dialog and for one of another type; the latter changes
    // nothing here.
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr) {
        // A box destroyed before it closed cannot have said yes.
        if (dialog == nullptr && dragState_ == kConfirming)
            dragState_ = kReturning;
        return;
    }
    if (box->getResult() != JMessageBox::kResultLeft) {
        dragState_ = kReturning;
        return;
    }
    if (Widget* knob = dragWidget_.get())
        knob->setPosition(dragStart_.x, dragStart_.y);
    dragState_ = kIdle;
    resetAndPlay();
}

void DragResetWidget::resetAndPlay()
{
    GameFlow* flow = ScreenServices::gameFlow();
    // Checked before anything is changed, so an unknown package leaves both the progress and the
    // current game as they were.
    if (flow == nullptr || flow->getGame(resetPackage_) == nullptr) {
        ofLog(OF_LOG_ERROR, fmt::format("reset knob: package \"{}\" is unknown; nothing reset", resetPackage_));
        return;
    }
    // The calls below work on a local copy and do not depend on this widget's member while the
    // game changes.
    std::string package = resetPackage_;
    flow->resetGame(package);
    flow->setCurrentGame(package);
    // The application, the handler of the empty name, selects the package and shows its screen.
    CommandDispatcher::instance().dispatch(Command("play_episode", {package, std::string(), "1"}, std::string()));
}

void DragResetWidget::describe(std::string& out) const
{
    out += " drag=";
    out += dragStateName(dragState_);
}

const char* DragResetWidget::dragStateName(int state)
{
    switch (state) {
    case kDragging:
        return "dragging";
    case kReturning:
        return "returning";
    case kConfirming:
        return "confirming";
    default:
        return "idle";
    }
}
