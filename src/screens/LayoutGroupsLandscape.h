#pragma once

#include "core/EventListener.h"
#include "model/LogicReactionInfo.h"
#include "screens/LogBadge.h"
#include "ui/Layout.h"

#include <map>
#include <string>
#include <vector>

class BaseGroupLandscapeGameWidget;

// The screen on which a package is played in landscape orientation ("Groups"
// on the tablet). The field "game" handles the elements; the screen owns its
// command words (handler "layout_groups"; every word answers false), keeps the
// toolbar in step with the field and the game, shows hints of three levels,
// leads on to the next package, shows the count of new log entries on the log
// button and routes the back key. Every event it hears is consumed. Main
// thread only.
class LayoutGroupsLandscape : public Layout, public EventListener {
public:
    static constexpr const char* kHandlerName = "layout_groups";
    using Word = void (LayoutGroupsLandscape::*)(const std::vector<std::string>&);

    LayoutGroupsLandscape();
    ~LayoutGroupsLandscape() override;

    // The layout, then the screen's sale notification (unless the layout names
    // one) and the present helper.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void unloadResources() override;
    void onBack() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(const Event& event) override;

    virtual void getHintReaction(LogicReactionInfo& out);
    virtual void postHintElement(const std::string& element);
    virtual void useHint(int level);

    void updateToolbar();
    void showHintPair();
    void goToNextEpisode();

    BaseGroupLandscapeGameWidget* getGameField() const { return field_.get(); }
    const std::string& getBadgePath() const { return logBadge_.getPicture(); }

private:
    void wordLayoutChanged(const std::vector<std::string>& params);
    void wordCloseGroups(const std::vector<std::string>& params);
    void wordCloseGroup(const std::vector<std::string>& params);
    void wordLeftPane(const std::vector<std::string>& params);
    void wordRightPane(const std::vector<std::string>& params);
    void wordInitialize(const std::vector<std::string>& params);
    void wordNextEpisode(const std::vector<std::string>& params);
    void wordLayout(const std::vector<std::string>& params);
    void wordLocation(const std::vector<std::string>& params);
    void showPaneFromWord(int side, const std::vector<std::string>& params);
    // The first two sources of the reaction with their groups; false when
    // either is not an available element.
    bool hintPairOf(const LogicReactionInfo& reaction, std::string names[2], std::string groups[2]);

    std::map<std::string, Word> words_;
    WeakRef<BaseGroupLandscapeGameWidget> field_;
    LogBadge logBadge_;
};
