/*
 * Shows named arrows with a text beside a widget or a screen rectangle. A direction code selects
 * the arrow's layout file and its shift from the target's centre. show turns a direction name into
 * a code for showAtWidget, which passes the target's screen rectangle on to showAtRect;
 * showInWidget instead makes the arrow a child of the target. These paths get their arrow from
 * getArrow, which keeps weak links in arrows_. An arrow with a parent is deleted by that parent,
 * and the popup deletes just those without one.
 */
#include "tutorial/TutorialPopup.h"

#include "core/Geometry.h"
#include "core/Trace.h"
#include "tutorial/TutorialArrow.h"
#include "ui/LayoutManager.h"
#include "ui/Transform.h"
#include "ui/Widget.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

namespace tutorial_popup_detail {

struct Direction {
    const char* name;
    int code;
    const char* file;
};

// The order matters: shiftFor switches on positions in this table, and fileFor uses the same
// positions as indices into files_. Moving a row changes both the shift and the file of its
// direction.
const Direction kDirections[] = {
    {"up", TutorialPopup::kUp, "tutorial/tutorial_arrow_up.xml"},
    {"left", TutorialPopup::kLeft, "tutorial/tutorial_arrow_left.xml"},
    {"right", TutorialPopup::kRight, "tutorial/tutorial_arrow_right.xml"},
    {"down", TutorialPopup::kDown, "tutorial/tutorial_arrow_down.xml"},
    {"down_left", TutorialPopup::kDownLeft, "tutorial/tutorial_arrow_down_left.xml"},
    {"down_right", TutorialPopup::kDownRight, "tutorial/tutorial_arrow_down_right.xml"},
    {"up_left", TutorialPopup::kUpLeft, "tutorial/tutorial_arrow_up_left.xml"},
    {"up_right", TutorialPopup::kUpRight, "tutorial/tutorial_arrow_up_right.xml"},
    {"left_up", TutorialPopup::kLeftUp, "tutorial/tutorial_arrow_left_up.xml"},
    {"left_down", TutorialPopup::kLeftDown, "tutorial/tutorial_arrow_left_down.xml"},
    {"right_up", TutorialPopup::kRightUp, "tutorial/tutorial_arrow_right_up.xml"},
    {"right_down", TutorialPopup::kRightDown, "tutorial/tutorial_arrow_right_down.xml"},
};
constexpr int kDirectionCount = static_cast<int>(sizeof kDirections / sizeof kDirections[0]);

// The table position of a code; -1 when it is not listed.
int positionOf(int code)
{
    for (int i = 0; i < kDirectionCount; ++i) {
        if (kDirections[i].code == code)
            return i;
    }
    return -1;
}

// The arrows' z inside their host.
constexpr int kArrowZ = 2000;
// The z "animated_area" gets in portrait, under the arrows it hosts.
constexpr int kAnimatedAreaZ = 999;

} // namespace tutorial_popup_detail

TutorialPopup::TutorialPopup()
{
    setArrowFiles({});
}

TutorialPopup::~TutorialPopup()
{
    // Deleting an arrow that has a parent would free it twice, since the parent deletes it too. A
    // link whose arrow is already gone gives null.
    for (const WeakRef<TutorialArrow>& link : arrows_) {
        TutorialArrow* arrow = link.get();
        if (arrow != nullptr && arrow->getParent() == nullptr)
            delete arrow;
    }
}

void TutorialPopup::setArrowFiles(const std::vector<std::string>& files)
{
    files_ = files;
    if (files_.empty()) {
        for (const tutorial_popup_detail::Direction& direction : tutorial_popup_detail::kDirections)
            files_.push_back(direction.file);
    }
}

void TutorialPopup::prune()
{
    arrows_.erase(std::remove_if(arrows_.begin(), arrows_.end(),
                                 [](const WeakRef<TutorialArrow>& link) { return !link; }),
                  arrows_.end());
}

TutorialArrow* TutorialPopup::findArrow(const std::string& name) const
{
    for (const WeakRef<TutorialArrow>& link : arrows_) {
        TutorialArrow* arrow = link.get();
        if (arrow != nullptr && arrow->getName() == name)
            return arrow;
    }
    return nullptr;
}

TutorialArrow* TutorialPopup::getArrow(const std::string& name)
{
    if (TutorialArrow* arrow = findArrow(name))
        return arrow;
    // Dead links are dropped just before a new one is added, which keeps the list from growing as
    // screens come and go; the loops over arrows_ skip them until then.
    prune();
    auto* arrow = new TutorialArrow(name);
    arrow->setVisible(false);
    arrows_.emplace_back(arrow);
    return arrow;
}

void TutorialPopup::clear()
{
    std::vector<WeakRef<TutorialArrow>> listed;
    // The list is emptied before the first arrow goes, so getArrow makes a new arrow for a name
    // even while the old one still waits for its parent to remove it.
    listed.swap(arrows_);
    for (const WeakRef<TutorialArrow>& link : listed) {
        TutorialArrow* arrow = link.get();
        if (arrow == nullptr)
            continue;
        if (arrow->isVisible())
            Trace::write("tutorial", "hide " + arrow->getName());
        if (arrow->getParent() != nullptr)
            arrow->markForRemoval();
        else
            delete arrow;
    }
}

void TutorialPopup::hide(TutorialArrow* arrow)
{
    // Traced on the change from visible to hidden, so hiding an arrow twice writes one line.
    if (arrow->isVisible())
        Trace::write("tutorial", "hide " + arrow->getName());
    arrow->setVisible(false);
}

void TutorialPopup::traceShown(TutorialArrow* arrow, const std::string& text)
{
    Trace::write("tutorial", "arrow " + arrow->getName() + " " + text);
}

int TutorialPopup::directionFromName(const std::string& name)
{
    for (const tutorial_popup_detail::Direction& direction : tutorial_popup_detail::kDirections) {
        if (name == direction.name)
            return direction.code;
    }
    return kLeft;
}

// Dividing by 2.2 rather than 2 keeps the shift a little inside the target's edge: a width of 220
// gives 100, while the edge is 110 from the centre. A left arrow moves to larger x and a right
// arrow to smaller x, so each stands on the side it points away from. In a two-part direction the
// first part decides.
ofPoint TutorialPopup::shiftFor(int direction, float width, float height)
{
    const double w = static_cast<double>(width) / 2.2;
    const double h = static_cast<double>(height) / 2.2;
    switch (tutorial_popup_detail::positionOf(direction)) {
    case 1: // left
    case 8: // left_up
    case 9: // left_down
        return ofPoint(static_cast<float>(w), 0.0f, 0.0f);
    case 2: // right
    case 10: // right_up
    case 11: // right_down
        return ofPoint(static_cast<float>(-w), 0.0f, 0.0f);
    case 3: // down
    case 4: // down_left
    case 5: // down_right
        return ofPoint(0.0f, static_cast<float>(-h), 0.0f);
    default: // up, up_left, up_right and codes outside the table
        return ofPoint(0.0f, static_cast<float>(h), 0.0f);
    }
}

ofRectangle TutorialPopup::screenRect(Widget* target)
{
    const ofRectangle bounds = target->getBounds();
    const Transform world = target->getWorldMatrix();
    // Two opposite corners go through the world matrix, so the size comes out scaled: bounds 100
    // wide under a scale of 2 give 200. A negative scale would turn the differences negative,
    // hence the absolute values.
    const ofPoint a = world.applyToPoint(ofPoint(0.0f, 0.0f, 0.0f));
    const ofPoint b = world.applyToPoint(ofPoint(bounds.width, bounds.height, 0.0f));
    return ofRectangle(a.x, a.y, std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

std::string TutorialPopup::fileFor(int direction, Widget* props) const
{
    if (props != nullptr && props->has("tutorial_file")) {
        const std::string file = props->getString("tutorial_file");
        if (!file.empty())
            return file;
    }
    // files_ can be shorter than the table, as setArrowFiles takes a list of any length. With
    // three files, down (position 3) has none of its own and gets the first file, like a code
    // outside the table.
    const int position = tutorial_popup_detail::positionOf(direction);
    if (position >= 0 && position < static_cast<int>(files_.size()))
        return files_[static_cast<size_t>(position)];
    return files_.empty() ? std::string() : files_.front();
}

ofPoint TutorialPopup::extraOffset(Widget* props)
{
    if (props == nullptr || !props->has("tut_offset"))
        return ofPoint(0.0f, 0.0f, 0.0f);
    return parsePoint(props->getString("tut_offset", "0,0"), ofPoint(0.0f, 0.0f, 0.0f));
}

void TutorialPopup::show(const std::string& name, const std::string& text, Widget* target, const ofPoint& offset)
{
    if (target == nullptr)
        return;
    ofLog(OF_LOG_ERROR, "arrowId: %s", name.c_str());
    ofLog(OF_LOG_ERROR, "target: %s", target->getName().c_str());
    showAtWidget(name, text, directionFromName(target->getString("tutorial_direction")), target, offset);
}

void TutorialPopup::showAtWidget(const std::string& name, const std::string& text, int direction, Widget* target,
                                 const ofPoint& offset)
{
    // Looked up before the null check because a null target still has to hide the arrow.
    // showAtRect finds the same arrow again by its name.
    TutorialArrow* arrow = getArrow(name);
    if (target == nullptr) {
        hide(arrow);
        return;
    }
    showAtRect(name, text, direction, screenRect(target), offset, target);
}

void TutorialPopup::showAtRect(const std::string& name, const std::string& text, int direction,
                               const ofRectangle& rect, const ofPoint& offset, Widget* props)
{
    TutorialArrow* arrow = getArrow(name);
    // An all-zero rectangle counts as no target and hides the arrow; an empty one at another
    // position still shows it.
    if ((props != nullptr && props->has("tut_no_show")) ||
        (rect.x == 0.0f && rect.y == 0.0f && rect.width == 0.0f && rect.height == 0.0f)) {
        hide(arrow);
        return;
    }
    // For a rectangle at (100, 50) of 220 by 110 and the direction left, the shift is (100, 0), so
    // the base set below is (100 + 110 + 100, 50 + 55) = (310, 105).
    const ofPoint shift = shiftFor(direction, rect.width, rect.height);
    arrow->setXmlFile(fileFor(direction, props));
    const ofPoint extra = extraOffset(props);
    arrow->loadPendingXml();
    arrow->setText(true, text);
    arrow->setOffset(ofPoint(extra.x + offset.x, extra.y + offset.y, extra.z + offset.z));

    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    // With no screen there is no parent for the arrow. It keeps the new file, text and offset, its
    // visibility does not change, and it stays listed for the next call.
    if (screen == nullptr)
        return;
    Widget* host = screen->findChild("animated_area", true);
    if (host != nullptr) {
        LayoutManager* layouts = services->getLayoutManager();
        // In landscape the host keeps the z it has. A missing layout manager is treated as
        // portrait.
        if (layouts == nullptr || !layouts->isLandscape())
            host->setZOrder(tutorial_popup_detail::kAnimatedAreaZ);
    } else {
        host = screen;
    }
    arrow->setOwnedByParent(true);
    host->addChild(arrow, tutorial_popup_detail::kArrowZ, true);
    arrow->willAppear();
    // The base is the point itself: the arrow adds its offset as it moves, so
    // adding it here too would put the arrow twice the offset away.
    arrow->setPosition(ofPoint(rect.x + rect.width * 0.5f + shift.x, rect.y + rect.height * 0.5f + shift.y, 0.0f));
    arrow->setVisible(true);
    traceShown(arrow, text);
}

void TutorialPopup::showInWidget(const std::string& name, const std::string& text, int direction, Widget* target,
                                 const ofPoint& offset)
{
    TutorialArrow* arrow = getArrow(name);
    if (target == nullptr)
        return;
    if (target->has("tut_no_show")) {
        hide(arrow);
        return;
    }
    arrow->setXmlFile(fileFor(direction, target));
    arrow->loadPendingXml();
    // The arrow becomes a child of the target, so its position counts from the target's origin and
    // just the size of this rectangle is used.
    const ofRectangle rect = screenRect(target);
    const ofPoint shift = shiftFor(direction, rect.width, rect.height);
    // Both offsets go straight into the position below, because this path does not hand them to
    // setOffset as showAtRect does.
    const ofPoint extra = extraOffset(target);
    arrow->setText(true, text);
    arrow->setOwnedByParent(true);
    target->addChild(arrow, tutorial_popup_detail::kArrowZ, true);
    arrow->willAppear();
    // The arrow's own offset is added as it moves, not here.
    arrow->setPosition(ofPoint(rect.width * 0.5f + shift.x + extra.x + offset.x,
                               rect.height * 0.5f + shift.y + extra.y + offset.y, extra.z + offset.z));
    arrow->setVisible(true);
    traceShown(arrow, text);
}
