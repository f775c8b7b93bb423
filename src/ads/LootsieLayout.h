#pragma once

#include "core/EventListener.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

// The rewards screen: the player's point balance, the account's e-mail
// address and the platform's reward page in the rectangle of the child
// "lotosieRewarded". The page hides when the screen disappears, and also when
// the screen is deleted without disappearing, so dialogs are never held back.
class LootsieLayout : public Layout, public EventListener, public JButtonDelegate {
public:
    LootsieLayout() = default;
    ~LootsieLayout() override;

    void didAppear() override;
    void willDisappear() override;
    bool onEvent(const Event& event) override;
    void buttonClicked(JButton* button) override;

    // Shows the balance and the address.
    void refresh();

private:
    void hidePage();

    bool pageShown_ = false;
};
