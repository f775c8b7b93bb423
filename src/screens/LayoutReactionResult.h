#pragma once

#include "animation/EffectorGroup.h"
#include "core/JTime.h"
#include "model/Game.h"
#include "ui/Layout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ElementImage;
class Json;

// The result screen ("ReactionResult"): a group icon and an element picture
// per result, the first result's name as title, a banner for new elements,
// the light, and the buttons. Showing it counts the new elements, raises the
// new-element counters of their groups and plays the discovery sounds; "back"
// returns to the game screen. The orientations lay the results out.
class MessageBoxShareReaction;

class LayoutReactionResult : public Layout {
public:
    struct Entry {
        Game::ElementInfo* element = nullptr;
        bool isNew = false;
    };

    LayoutReactionResult();
    ~LayoutReactionResult() override;

    void willAppear() override;
    void didAppear() override;
    void takeParameter(std::string& out) override;
    void lostFocus() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dumpState(std::string& out) const override;

    virtual void showResults(Game* game, Widget* groups, Widget* elements) = 0;
    virtual void setupButtons(Json& document);
    virtual bool goBack(const std::vector<std::string>& params);
    virtual ElementImage* createElementPicture(Game::ElementInfo* element);

    const std::string& getTitle() const { return title_; }
    const std::map<std::string, bool>& getResultFlags() const { return resultFlags_; }
    const std::vector<Entry>& getEntries() const { return entries_; }
    uint64_t getNewCount() const { return newCount_; }
    Game* getGame() const { return game_; }

protected:
    EffectorGroup& effects() { return effects_; }
    void drawEffects() { effects_.draw(); }

private:
    void collectResults(Json& document);
    // The social networks hear of a new element (and, in the main game, the score).
    void shareDiscovery(const std::string& name);
    void showTitle();
    void showNewBanner();
    void playResultSounds();
    void showPower();

    std::string title_;
    EffectorGroup effects_;
    std::map<std::string, bool> resultFlags_;
    std::vector<Entry> entries_;
    Game* game_ = nullptr;
    uint64_t newCount_ = 0;
    bool leaving_ = false;
    bool announcePending_ = false;
    // Made at the first "share" and kept for the screen's life.
    std::unique_ptr<MessageBoxShareReaction> shareBox_;
};
