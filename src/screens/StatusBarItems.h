#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>

class JImage;
class Label;

// "StatusBarProgress": the current package's progress in whole percent, put
// into the localised format "alias" (one "%s") on the child Label "value".
class StatusBarProgress : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> valueLabel_;
    std::string alias_;
};

// "StatusBarItem": "icon_on" while the good named by "commodity" is held,
// "icon_off" while it is not; hidden for a good that is not registered. Plays
// its "flash" animation on "event_statusbar_item_flash" naming its good.
class StatusBarItem : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();
    void flash();
    const std::string& getCommodityName() const { return commodityName_; }

private:
    std::string commodityName_;
};

// "StatusBarActionBox": the time left of the running offer, else of the store
// sale, on the child Label "timer" through the property "alias" (one "%s"),
// rebuilt at most once per frame-clock second; hidden while neither runs.
class StatusBarActionBox : public Widget {
public:
    void willAppear() override;
    void update(JTime elapsed) override;
    void refresh();

private:
    WeakRef<Label> timerLabel_;
    int64_t lastRefresh_ = 0;
};

// "StatusBarGoal": the target element of a puzzle package (the episode's
// "targetElement"): its picture on "icon", "icon_height" high, and the
// localised "msg_alias" (one "%s") with the element's name on "text".
class StatusBarGoal : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> textLabel_;
    WeakRef<JImage> icon_;
    std::string messageKey_ = "PUZ_TARGET_MSG";
    float iconHeight_ = 50.0f;
};

// "StatusBarArtDescHeader": the name of the artifact whose description is
// open ("set_art_desc_header"), through the property "alias" (one "%s") on
// "text"; listens for its whole life and keeps the name across showings.
class StatusBarArtDescHeader : public Widget, public EventListener {
public:
    StatusBarArtDescHeader();
    void willAppear() override;
    bool onEvent(const Event& event) override;
    void refresh();
    const std::string& getArtifactName() const { return artifactName_; }

private:
    WeakRef<Label> textLabel_;
    std::string artifactName_;
};

// "StatusBarQuestEndMsg": the status text a package script set ("game_status"
// of the current game) on "text", or the widget "progress" while there is none.
class StatusBarQuestEndMsg : public Widget, public EventListener {
public:
    void willAppear() override;
    void didDisappear() override;
    bool onEvent(const Event& event) override;
    void refresh();

private:
    WeakRef<Label> textLabel_;
    WeakRef<Widget> progressWidget_;
};
