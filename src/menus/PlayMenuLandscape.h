#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/ChangeWidgetController.h"
#include "ui/ChangeWidgetControllerDelegate.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

class JButton;

// The landscape play menu (class "PlayMenuLandscape"): a left page of item
// buttons ("item_" buttons of the "button_" groups, hidden at every
// appearance until the layout shows them) and the area "right", in which
// another screen, the sub-screen, is shown and switched by a switcher of its
// own without history ("on_right" NAME). The sub-screen on show is the
// command handler "cur_sublayout" and its item button ("item_" and its name,
// or its property "btn_selected") is "selected". The first appearance shows
// "MainGameMenu"; later ones the sub-screen that was on show when the menu
// last disappeared; a "PLAY_MENU_RIGHT" message names another. Disappearing
// gives the sub-screen back at once. The menu's own "back" leads out, so a
// sub-screen's "back" is hidden while it is shown here. Main thread only.
class PlayMenuLandscape : public Layout, public EventListener, public ChangeWidgetControllerDelegate {
public:
    static inline const std::string kDefaultSubScreen = "MainGameMenu";
    static inline const std::string kLeftPageLoaded = "event_play_menu_left_page_loaded";

    PlayMenuLandscape();
    ~PlayMenuLandscape() override;

    void willAppear() override;
    void willDisappear() override;
    void didAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // Shows the remembered sub-screen ("MainGameMenu" the first time); never consumes.
    bool onEvent(const Event& event) override;
    // " sub=NAME".
    void describe(std::string& out) const override;

    void layoutWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void layoutDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getLayout(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getOrCreateLayout(ChangeWidgetController* controller, const std::string& name) override;
    int releaseLayout(ChangeWidgetController* controller, const std::string& name) override;

    const std::string& getCurrentSubScreen() const { return currentSub_; }
    const std::string& getRememberedSubScreen() const { return rememberedSub_; }
    ChangeWidgetController& getSubScreenSwitcher() { return switcher_; }
    std::vector<JButton*> getItemButtons() const;

private:
    // Whether the switcher shows a sub-screen (or is switching to one).
    bool showsSubScreen() const;

    std::string currentSub_;
    std::string rememberedSub_;
    ChangeWidgetController switcher_;
    std::vector<WeakRef<JButton>> items_;
};
