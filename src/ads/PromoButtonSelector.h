#pragma once

#include "core/WeakRef.h"
#include "ui/JButton.h"
#include "ui/JButtonDelegate.h"

#include <string>
#include <vector>

// A button that shows one of its child buttons at a time (layout tag
// "PromoButtonSelector"). Each pick draws among the children whose "show_if"
// holds and whose rest has ended, weighted by their "chance" property (1 when
// absent), never the previous child while another is available. A clicked
// child rests "promo_universe_button_timeout" seconds (or its own
// "promo_universe_button_timeout_NAME"), kept in the configuration.
class PromoButtonSelector : public JButton, public JButtonDelegate {
public:
    static constexpr const char* kEndTimePrefix = "promo_universe_end_time_";

    PromoButtonSelector() = default;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void describe(std::string& out) const override;

    // Hides the child on show and shows a new one; false when none may show.
    bool pickButton();
    // A child was clicked.
    void buttonClicked(JButton* child) override;

    void setForwardDelegate(JButtonDelegate* delegate) { forward_.reset(delegate); }
    JButton* getCurrent() const { return current_.get(); }
    const std::vector<WeakRef<JButton>>& getChoices() const { return children_; }

private:
    std::vector<WeakRef<JButton>> children_;
    WeakRef<JButton> current_;
    WeakRef<JButtonDelegate> forward_;
    bool collected_ = false;
};
