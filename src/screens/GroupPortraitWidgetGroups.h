#pragma once

#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GroupImage;

// The player's opened groups as a grid of group buttons placed by a template
// file: the template holds one child per group count N, named "N", whose
// children "0" to "N-1" give each group's column and row in cells. A tap on a
// group sends "closed_group_pressed" with the group button. Main thread only.
class GroupPortraitWidgetGroups : public Widget, public JButtonDelegate {
public:
    enum Side { Left = 0, Right = 1, Middle = 2 };

    GroupPortraitWidgetGroups();
    ~GroupPortraitWidgetGroups() override;

    // The attributes "left", "right" and "middle" name template files.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void arrangeChildren() override;
    void buttonClicked(JButton* button) override { onButtonClicked(button); }
    virtual void onButtonClicked(JButton* button);

    const std::vector<std::string>& getGroupNames() const { return groupNames_; }
    void setGroupNames(const std::vector<std::string>& names) { groupNames_ = names; }
    const std::vector<std::string>& getShownGroupNames() const { return shownGroupNames_; }
    const std::vector<GroupImage*>& getButtons() const { return buttons_; }
    // The template of a side (owned), created on demand.
    Widget& templateFor(int side);
    Widget& getButtonContainer() { return container_; }

private:
    void clearButtons();

    std::map<int, std::unique_ptr<Widget>> templates_;
    int side_ = Left;
    std::vector<std::string> groupNames_;
    std::vector<std::string> shownGroupNames_;
    std::vector<GroupImage*> buttons_;
    Widget container_;
};
