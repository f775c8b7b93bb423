#pragma once

#include "platform/host/HostOverlayItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The house offer wall on screen: its offers listed with their credit, a
// "Complete" button each (when the wall credits on the device), the caption of
// a local ad and a close button (the back key closes too), its texts in the
// player's language. Modal.
class HouseOfferWallPanel : public HostOverlayItem {
public:
    static constexpr float kRowHeight = 44.0f;
    static constexpr float kTop = 80.0f;

    struct Offer {
        std::string title;
        int64_t credit = 0;
        // The key of the title's text in the localization files (the title
        // shows where the key has none).
        std::string titleKey;
    };
    using Completed = std::function<void(const Offer& offer)>;
    using Closed = std::function<void()>;

    HouseOfferWallPanel(std::string network, std::vector<Offer> offers, Completed completed, Closed closed);

    void close();
    // Completes the offer at the index (as its button does).
    void complete(size_t index);

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    // "housead kind=wall tag=NETWORK state=playing|closing frame=1/1
    // close=X,Y,W,H complete=X,Y,W,H;… title="…" offers="…|…" button="…"
    // caption="…"" (window points; `complete=-` and an empty button for a
    // wall without "Complete" buttons; the texts as drawn).
    std::string dumpLine() const override;

private:
    // The texts drawn: the title, an offer's line, the buttons' caption and
    // the local ad's caption.
    std::string titleText() const;
    std::string offerText(size_t index) const;
    static std::string completeText();
    static std::string captionText();

    // The "Complete" button of the offer at the index, in window points.
    static void buttonFrame(size_t index, float widthPoints, float& x, float& y, float& w, float& h);

    std::string network_;
    std::vector<Offer> offers_;
    Completed completed_;
    Closed closed_;
    bool open_ = true;
    float widthPoints_;
};
