#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/ColorBlink.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class Label;

// A status-bar counter: the opened number in colour markup and the total, put
// into the localised format of "alias" (two "%s") on the child Label "value".
// On "event_update_statusbar" it recounts and the number blinks red for 1.5 s.
// The blink state is one per counter class, shared by all its instances and
// advanced by each one's update. Events are never consumed.
class StatusBarCounter : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    // " opened=N total=N color=AARRGGBB" (the colour the number was last drawn in).
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    // Counts anew and shows the counts; nothing without the "value" label.
    virtual void recount() = 0;
    // Writes the counts into the label with the blink's colour of now.
    void updateText();

    uint64_t getOpened() const { return opened_; }
    uint64_t getTotal() const { return total_; }
    uint32_t getShownColor() const { return shownColor_; }
    const std::string& getAlias() const { return alias_; }

protected:
    // The blink state of the counter's class.
    virtual ColorBlink& blinkState() const = 0;
    Label* valueLabel() const;
    void setCounts(uint64_t opened, uint64_t total)
    {
        opened_ = opened;
        total_ = total;
    }

private:
    WeakRef<Label> valueLabel_;
    std::string alias_;
    uint64_t opened_ = 0;
    uint64_t total_ = 0;
    uint32_t shownColor_ = 0;
};
