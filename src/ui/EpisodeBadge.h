#pragma once

#include "ui/Badge.h"

#include <string>

// A badge (layout tag "EpisodeBadge") that counts the packages of one game
// type ("game_type") marked new, at each appearance and at each of its events.
class EpisodeBadge : public Badge {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    bool onEvent(const Event& event) override;

    void refresh();
    const std::string& getGameType() const { return gameType_; }

private:
    std::string gameType_;
};

// Registers the layout tag "EpisodeBadge" with the object factory.
void registerEpisodeBadgeClass();
