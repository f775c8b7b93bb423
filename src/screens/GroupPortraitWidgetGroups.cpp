/*
 * Shows the opened groups of the current game as buttons in portrait layout, using a separate grid
 * template for each side. Loading registers the template files, appearing collects the group
 * names, and arranging builds the buttons from both. All buttons live in one container, a member
 * that is attached on appearing and detached on disappearing. Unlike a list that reuses its
 * buttons, each arrangement that finds a template deletes and recreates them, so pointers to them
 * don't outlast it. A click leaves as a named event.
 */
#include "screens/GroupPortraitWidgetGroups.h"

#include "core/EventDispatcher.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "screens/GroupImage.h"
#include "screens/ScreenServices.h"

#include <cstdlib>

namespace {

// The index a child's name gives, or -1 when the name is not an unsigned number.
int indexOfName(const std::string& name)
{
    // Accepts "12" as 12 but turns "", "a1" and "-1" into -1; the length limit keeps the number
    // within an int.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9)
        return -1;
    return std::atoi(name.c_str());
}

} // namespace

GroupPortraitWidgetGroups::GroupPortraitWidgetGroups() : container_("buttons")
{
    // The container is a member of this class, so a parent widget must not delete it.
    container_.setOwnedByParent(false);
}

GroupPortraitWidgetGroups::~GroupPortraitWidgetGroups()
{
    container_.detachFromParent();
    clearButtons();
}

// Creates the side's template on first use. The reference stays valid when other sides are added,
// because the map holds the widgets through pointers.
Widget& GroupPortraitWidgetGroups::templateFor(int side)
{
    std::unique_ptr<Widget>& slot = templates_[side];
    if (!slot)
        slot = std::make_unique<Widget>();
    return *slot;
}

void GroupPortraitWidgetGroups::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    const std::pair<const char*, int> sides[] = {{"left", Left}, {"middle", Middle}, {"right", Right}};
    for (const auto& [attribute, side] : sides) {
        std::string file = xmlAttrString(element, attribute, std::string());
        // File names are resolved against the path of the layout file. A side without its
        // attribute gets no template, and arranging then stops early for it.
        if (!file.empty())
            templateFor(side).setXmlFile(resolvePath(xmlPath, file));
    }
}

void GroupPortraitWidgetGroups::willAppear()
{
    // Disappearing detaches the container, so it is added again here; the parent check prevents
    // adding it twice.
    if (container_.getParent() == nullptr)
        addChild(&container_, 0, true);
    setLayoutDirty();
    Widget::willAppear();
    for (auto& [side, widget] : templates_)
        widget->willAppear();
    groupNames_.clear();
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game != nullptr) {
        for (const auto& [name, group] : game->getOpenedAvailableGroups())
            groupNames_.push_back(name);
    }
}

void GroupPortraitWidgetGroups::didDisappear()
{
    container_.detachFromParent();
    Widget::didDisappear();
    for (auto& [side, widget] : templates_)
        widget->didDisappear();
}

void GroupPortraitWidgetGroups::clearButtons()
{
    for (GroupImage* button : buttons_) {
        // Detached before deletion so that the container keeps no pointer to a deleted button.
        button->detachFromParent();
        delete button;
    }
    buttons_.clear();
}

void GroupPortraitWidgetGroups::arrangeChildren()
{
    Widget::arrangeChildren();
    auto found = templates_.find(side_);
    if (found == templates_.end())
        return;
    Widget* countChild = found->second->findChild(std::to_string(groupNames_.size()), false);
    if (countChild == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    GroupImagesManager* groups = services != nullptr ? services->getGroupImagesManager() : nullptr;
    const float scale = countChild->getScaleX();
    // The template's own scale sets the cell size, and child frames count in cells. Pictures of
    // 200 by 160 at scale 0.5 give cells of 100 by 80, so a child at (1, 2) puts its button at
    // (100, 160).
    const float cellW = (groups != nullptr ? groups->getMaxImageWidth() : 0.0f) * scale;
    const float cellH = (groups != nullptr ? groups->getMaxImageHeight() : 0.0f) * scale;
    std::map<int, Widget*> positions;
    for (Widget* child : countChild->getChildren()) {
        int index = child != nullptr ? indexOfName(child->getName()) : -1;
        if (index >= 0)
            positions[index] = child;
    }
    // Reached only once a template for this number of groups is found; the early returns above
    // leave the existing buttons in place.
    clearButtons();
    for (size_t i = 0; i < groupNames_.size(); ++i) {
        auto* button = new GroupImage(groupNames_[i], std::string());
        button->willAppear();
        auto position = positions.find(static_cast<int>(i));
        if (position != positions.end()) {
            ofRectangle cell = position->second->getFrame();
            button->setFrame(ofRectangle(cellW * cell.x, cellH * cell.y, cellW, cellH));
        } else {
            // The template has no place for this index: the button stays hidden.
            button->setVisible(false);
        }
        container_.addChild(button, 100, true);
        buttons_.push_back(button);
        button->setDelegate(this);
    }
    // Fitting has to follow the loop, since the container's size comes from the button frames set
    // there.
    container_.fitToChildren(false);
    shownGroupNames_ = groupNames_;
    const char* anchors[] = {"W", "E", "C"};
    // Side 1 gives "E" and side 2 gives "C"; a value outside 0 to 2 falls back to "W" instead of
    // reading past the array.
    container_.setAnchor(parseAlign(anchors[side_ >= 0 && side_ <= 2 ? side_ : 0]));
}

void GroupPortraitWidgetGroups::onButtonClicked(JButton* button)
{
    auto* group = dynamic_cast<GroupImage*>(button);
    // Buttons that are not group images send nothing. The event carries this widget first and the
    // pressed button second.
    if (group != nullptr)
        sendNamedEvent("closed_group_pressed", EventValue(static_cast<Widget*>(this)), EventValue(group));
}
