#pragma once

#include "core/EventListener.h"
#include "core/TimerListener.h"

#include <memory>
#include <vector>

class JMessageBox;

// Owns the boxes made for one showing (the offer boxes) and deletes each in
// the frame after it has disappeared, outside the dialog queue's own calls.
class OfferBoxKeeper : public EventListener, public TimerListener {
public:
    OfferBoxKeeper();
    ~OfferBoxKeeper() override;
    OfferBoxKeeper(const OfferBoxKeeper&) = delete;
    OfferBoxKeeper& operator=(const OfferBoxKeeper&) = delete;

    // Takes the box; returns it.
    JMessageBox* keep(std::unique_ptr<JMessageBox> box);
    size_t count() const { return boxes_.size(); }

    bool onEvent(const Event& event) override;
    void onTimer(const JTime& elapsed) override;

private:
    struct Kept {
        std::unique_ptr<JMessageBox> box;
        bool closed = false;
    };
    std::vector<Kept> boxes_;
};
