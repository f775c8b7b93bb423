#pragma once

#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

struct PromoSlotItem;

// A promotion panel of an episode list (layout tag "EpisodePromoWidget";
// "promo_type" names the list: "episodes_episodes", "episodes_quests",
// "episodes_puzzles"). Takes one item per showing, hidden without one; counts
// as seen after 0.5 s with its centre on screen; "promo_button" opens the
// link. Holds the promotion lock while it holds an item.
class EpisodePromoWidget : public Widget, public JButtonDelegate {
public:
    EpisodePromoWidget();
    ~EpisodePromoWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime frameTime) override;
    void buttonClicked(JButton* button) override;
    void describe(std::string& out) const override;

    int getKind() const { return kind_; }
    bool wasShown() const { return shown_; }
    const PromoSlotItem* getItem() const { return item_; }

private:
    void sendShown();
    void releaseLock();

    bool shown_ = false;
    float elapsed_ = 0.0f;
    PromoSlotItem* item_ = nullptr;
    int kind_ = 0;
    bool holdsLock_ = false;
};
