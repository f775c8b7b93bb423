#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class Json;
class Label;

// A counter (layout tag "ScoreWidget") that writes the one or two numbers of
// the JSON record of an event ("catch", {"value": [a, b]}) into its descendant
// label "value" through a format ("alias": a format or the localisation key of
// one; "%d", or "%d/%d" with "two"), then announces the change with the event
// named by "send" (data: the list [play]) unless the record says
// "playAni": false. It reads 0 (or 0/0) whenever its screen appears.
class ScoreWidget : public Widget, public EventListener {
public:
    ScoreWidget();
    ~ScoreWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;

    void showValue(Json* record);

    const std::string& getCatchEvent() const { return catchEvent_; }
    const std::string& getPlayEvent() const { return playEvent_; }
    const std::string& getValueFormat() const { return valueFormat_; }
    Label* getValueLabel() const { return valueLabel_.get(); }

    // The data of the play event.
    static const std::vector<std::string> kPlayWords;

private:
    std::string catchEvent_;
    std::string playEvent_;
    std::string valueFormat_;
    WeakRef<Label> valueLabel_;
};
