#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Achievement;
class JMessageBox;
class Label;
struct ShareInfo;

// The screen listing the achievements ("Achievements"). Each achievement has
// an entry "a" + id (name, description, picture, rewards points); the
// progress label "achi_percent" shows how many are done; a tap opens a box
// with the details that shares a done one on the networks switched on;
// "reset" asks first; "game_center" opens the game network's view.
class AchievementsLayout : public Layout, public DialogDelegate, public EventListener, public JButtonDelegate {
public:
    static inline const std::string kBoxFile = "message_box/message_box_achievement.xml";
    static constexpr const char* kProgressKey = "ACHIEVEMENTS_PROGRESS";
    static constexpr uint64_t kAchievementTag = 1;

    AchievementsLayout();
    ~AchievementsLayout() override;

    void willAppear() override;
    void didDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    bool onEvent(const Event& event) override;
    void buttonClicked(JButton* button) override;

    // Fills every entry, the progress text and "reset" from the manager.
    void fillList();
    // The achievement box, made at the first tap; null before.
    JMessageBox* getAchievementBox() const { return box_.get(); }
    // Achievement id -> the picture its entry shows.
    const std::map<std::string, std::string>& getIconPaths() const { return icons_; }

    // The picture of the box: with `use2x`, "2x/" right after the last "/".
    static std::string boxImagePath(const std::string& image, bool use2x);
    // The shares of a done achievement for the networks, in order.
    static std::vector<ShareInfo> achievementShares(const Achievement& achievement,
                                                           const std::vector<std::string>& networks);

private:
    void showBox(const Achievement& achievement);
    void shareAchievement(const Achievement& achievement);

    Label* progressLabel_ = nullptr;
    uint32_t progressColor_ = 0xffffffff;
    // Achievement id -> picture path held from the image cache.
    std::map<std::string, std::string> icons_;
    std::string boxIconPath_;
    std::string boxAchievementId_;
    std::unique_ptr<JMessageBox> box_;
};
