/*
 * Keeps a row of group buttons in step with the current game's opened groups, lays them out on a
 * numbered grid template and animates them when a group opens or closes. Appearing collects the
 * names and rebuilds the buttons if they differ from the names last shown; arranging then only
 * moves and shows existing buttons. The button list and the shown names run in parallel, so index
 * i means the same group in both. Running effects hold pointers to the buttons, which is why they
 * are cleared before buttons are deleted. A click travels to the owner, which opens the group.
 */
#include "screens/GroupLandscapeWidgetGroups.h"

#include "animation/EffectorChain.h"
#include "animation/EffectorWidgetAlpha.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "resources/GroupImagesManager.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "screens/GroupImage.h"
#include "screens/LandscapeEffects.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A name made only of decimal digits, as the grid template's children are.
bool gridIndex(const std::string& name, size_t& out)
{
    // Nine digits at most keep the value at or below 999999999, which fits 32 bits.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = static_cast<size_t>(std::strtoul(name.c_str(), nullptr, 10));
    return true;
}

} // namespace

GroupLandscapeWidgetGroups::GroupLandscapeWidgetGroups()
{
    grid_.setXmlFile(kGridFile);
}

GroupLandscapeWidgetGroups::~GroupLandscapeWidgetGroups()
{
    // The effects go first, because they may still point at the buttons deleted next.
    animations_.clear();
    clearButtons();
}

void GroupLandscapeWidgetGroups::collectGroups()
{
    // Clearing before the game check means that without a current game the list ends up empty
    // instead of keeping old names.
    groupNames_.clear();
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    if (game == nullptr)
        return;
    for (const auto& entry : game->getOpenedAvailableGroups())
        groupNames_.push_back(entry.first);
}

void GroupLandscapeWidgetGroups::willAppear()
{
    setLayoutDirty();
    Widget::willAppear();
    // The grid is a member used as a template and is not added as a child, so its appear hook is
    // called by hand.
    grid_.willAppear();
    collectGroups();
    if (groupNames_ != shownGroupNames_)
        rebuildButtons();
}

void GroupLandscapeWidgetGroups::didDisappear()
{
    animations_.clear();
    unsubscribeAll();
    Widget::didDisappear();
}

void GroupLandscapeWidgetGroups::clearButtons()
{
    std::vector<GroupImage*> buttons;
    // The member list is emptied before the first delete, so code reached from a button's
    // destructor finds no dangling pointers in it.
    buttons.swap(buttons_);
    for (GroupImage* button : buttons)
        delete button;
}

void GroupLandscapeWidgetGroups::rebuildButtons()
{
    // Effects may still name the old buttons.
    animations_.clear();
    clearButtons();
    for (const std::string& group : groupNames_) {
        auto* button = new GroupImage(group, std::string());
        button->enableEffects();
        button->willAppear();
        addChild(button, 100, true);
        buttons_.push_back(button);
        button->setDelegate(this);
    }
    // Recorded together with the new buttons; lookups by group name depend on the two lists
    // matching index for index.
    shownGroupNames_ = groupNames_;
}

void GroupLandscapeWidgetGroups::update(JTime elapsed)
{
    animations_.update(elapsed);
    Widget::update(elapsed);
    if (shownGroupNames_ != groupNames_)
        setLayoutDirty();
}

// The template for five groups is the grid child named "5"; its children "0" to "4" hold column
// and row numbers in the x and y of their frames. Without such a template the method returns early
// and the buttons keep their frames.
void GroupLandscapeWidgetGroups::arrangeChildren()
{
    const size_t count = groupNames_.size();
    Widget* templ = grid_.findChild(std::to_string(count), false);
    if (templ == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    GroupImagesManager* images = services != nullptr ? services->getGroupImagesManager() : nullptr;
    float cellW = images != nullptr ? images->getMaxImageWidth() : 0.0f;
    float cellH = images != nullptr ? images->getMaxImageHeight() : 0.0f;
    std::map<size_t, Widget*> positions;
    float columns = 0.0f;
    float rows = 0.0f;
    for (Widget* child : templ->getChildren()) {
        size_t index = 0;
        if (child == nullptr || !gridIndex(child->getName(), index))
            continue;
        // If two children share an index the first one keeps the place, though both count toward
        // the grid's extent.
        positions.emplace(index, child);
        columns = std::max(columns, child->getFrame().x);
        rows = std::max(rows, child->getFrame().y);
    }
    const ofRectangle bounds = getBounds();
    float scale = 1.0f;
    // The scale starts at 1, so cells shrink to fit but never grow. With pictures of 200 by 180,
    // three columns, two rows and bounds of 480 by 400, height allows 1.11 and width 0.8. Cells
    // become 160 by 144, with offsets 0 and 56, and the place at column 1, row 1 starts at (160,
    // 200).
    if (cellH > 0.0f)
        scale = std::min(scale, bounds.height / (rows + 1.0f) / cellH);
    if (cellW > 0.0f)
        scale = std::min(scale, bounds.width / (columns + 1.0f) / cellW);
    cellWidth_ = cellW * scale;
    cellHeight_ = cellH * scale;
    offsetX_ = (bounds.width - cellWidth_ * (columns + 1.0f)) * 0.5f;
    offsetY_ = (bounds.height - cellHeight_ * (rows + 1.0f)) * 0.5f;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        GroupImage* button = buttons_[i];
        auto found = positions.find(i);
        if (found == positions.end()) {
            // A template without this index's place: the button is not shown.
            button->setVisible(false);
            continue;
        }
        const ofRectangle cell = found->second->getFrame();
        button->setFrame(ofRectangle(cellWidth_ * cell.x + offsetX_, cellHeight_ * cell.y + offsetY_, cellWidth_,
                                     cellHeight_));
        button->setVisible(true);
        // Undoes the fade that an opening animation leaves on the buttons that were not chosen.
        button->setAlpha(1.0f);
    }
    Widget::arrangeChildren();
}

void GroupLandscapeWidgetGroups::describe(std::string& out) const
{
    out += " side=" + std::to_string(side_);
    out += isAnimating() ? " animating=1" : " animating=0";
}

GroupImage* GroupLandscapeWidgetGroups::buttonOf(const std::string& group) const
{
    for (size_t i = 0; i < buttons_.size() && i < shownGroupNames_.size(); ++i)
        if (shownGroupNames_[i] == group)
            return buttons_[i];
    return nullptr;
}

void GroupLandscapeWidgetGroups::onButtonClicked(JButton* button)
{
    // Clicks are dropped while effects are still held, so a second group can't be opened in the
    // middle of a flight.
    if (!animations_.isEmpty())
        return;
    auto found = std::find(buttons_.begin(), buttons_.end(), button);
    if (found == buttons_.end())
        return;
    const size_t index = static_cast<size_t>(found - buttons_.begin());
    BaseGroupLandscapeGameWidget* owner = owner_.get();
    if (owner == nullptr || index >= groupNames_.size())
        return;
    owner->openGroup(this, groupNames_[index], false);
}

// Builds a chain: show the list, fly the chosen button to the target while the other buttons and
// the list fade, then hide the list. Button frames are read here, when the effects are built, not
// when the delay ends. If the group has no button, all of them are treated as not chosen.
void GroupLandscapeWidgetGroups::animateOpenGroup(const std::string& group, const ofRectangle& target, double seconds,
                                                  double delaySeconds)
{
    if (shownGroupNames_ != groupNames_)
        arrangeChildren();
    animations_.clear();
    auto* chain = new EffectorChain();
    chain->add(landscape_effects::visibility(this, true, delaySeconds), true);
    auto* flight = new EffectorGroup();
    GroupImage* chosen = buttonOf(group);
    for (GroupImage* button : buttons_) {
        if (button == chosen) {
            flight->add(new EffectorWidgetAlpha(button, 0.0, 0.0, 1.0f, 1.0f), true);
            flight->add(landscape_effects::rectangle(button, button->getFrame(), target, seconds), true);
        } else {
            flight->add(landscape_effects::rectangle(button, landscape_effects::centrePoint(button->getFrame()),
                                        landscape_effects::centrePoint(button->getFrame()), 0.0),
                        true);
            flight->add(new EffectorWidgetAlpha(button, 0.0, seconds, 1.0f, 0.0f), true);
        }
    }
    flight->add(new EffectorWidgetAlpha(this, 0.0, seconds, 1.0f, 0.0f), true);
    chain->add(flight, true);
    chain->add(landscape_effects::visibility(this, false, 0.0), true);
    // Once hidden, the list gets its full alpha back; otherwise it would still be transparent the
    // next time it is made visible.
    chain->add(new EffectorWidgetAlpha(this, 0.0, 0.0, 0.0f, 1.0f), true);
    animations_.add(chain, true);
    ScreenServices::playSound("group_open");
}

void GroupLandscapeWidgetGroups::animateCloseGroup(const std::string& group, const ofRectangle& source, double seconds)
{
    // Lays out first because the cell frames read below are the end points of the flight, and an
    // earlier opening has moved the buttons away from them.
    arrangeChildren();
    animations_.clear();
    animations_.add(landscape_effects::visibility(this, true, 0.0), true);
    for (size_t i = 0; i < buttons_.size() && i < shownGroupNames_.size(); ++i) {
        GroupImage* button = buttons_[i];
        const ofRectangle cell = button->getFrame();
        if (shownGroupNames_[i] == group) {
            animations_.add(landscape_effects::rectangle(button, source, cell, seconds), true);
            animations_.add(new EffectorWidgetAlpha(button, 0.0, 0.0, 1.0f, 1.0f), true);
        } else {
            // The other buttons grow out of the centre of their own cell while fading in, over the
            // same time as the returning button's flight.
            animations_.add(landscape_effects::rectangle(button, landscape_effects::centrePoint(cell), cell, seconds), true);
            animations_.add(new EffectorWidgetAlpha(button, 0.0, seconds, 0.0f, 1.0f), true);
        }
    }
}
