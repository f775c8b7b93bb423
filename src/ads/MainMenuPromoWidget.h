#pragma once

#include "ui/Widget.h"

class JImage;
struct PromoSlotItem;

// The main menu's promotion banner (layout tag "MainMenuPromoWidget"): its
// item's picture fitted into the banner's frame, keeping its proportions. Each
// ready item stays 17 s: 2 s hidden while its picture loads, 1 s sliding in
// from the side of "show_animation", 3 s still, 3 s pulsing its "promo_image"
// by at most 5 %, 7 s still and 1 s sliding out. A tap opens the item's link.
// Holds the promotion lock while it holds an item (from taking it until its
// cycle ends or the banner leaves the screen).
class MainMenuPromoWidget : public Widget {
public:
    enum Animation { kAutomatic = 0, kFromLeft = 1, kFromRight = 2, kFromTop = 3, kFromBottom = 4 };

    MainMenuPromoWidget();
    ~MainMenuPromoWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime frameTime) override;
    bool touchDown(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void describe(std::string& out) const override;

    void click();
    int getState() const { return state_; }
    int getShowAnimation() const { return showAnimation_; }
    const PromoSlotItem* getItem() const { return holdsLock_ ? item_ : nullptr; }
    // Where the banner starts sliding in from (and slides out to).
    ofPoint getHiddenPosition() const;

private:
    void setState(int state);
    // The image widget's frame for its picture: fitted into the banner's frame.
    void fitPicture();
    bool isInside(const ofPoint& point) const;
    void releaseLock();

    bool pressed_ = false;
    float elapsed_ = 0.0f;
    PromoSlotItem* item_ = nullptr;
    int showAnimation_ = kAutomatic;
    int state_ = 0;
    JImage* image_ = nullptr;
    bool holdsLock_ = false;
};
