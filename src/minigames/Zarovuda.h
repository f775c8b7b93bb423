#pragma once

#include "minigames/directmatch/LayoutMatchDirect.h"

// The direct-match game as a screen widget (layout tag "Zarovuda"), played in
// the package "zarovuda": sizes the grid from its layout attributes, makes
// the package current, reports the mini-game start and finish, starts the
// game on the first update after appearing, saves when leaving and turns the
// widget's touches into the field's.
class Zarovuda : public zo_directmatch::LayoutMatchDirect {
public:
    static constexpr const char* kPackage = "zarovuda";

    Zarovuda() = default;
    ~Zarovuda() override = default;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void didAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // " " followed by the game's dump line.
    void describe(std::string& out) const override;

    bool isStartPending() const { return startPending_; }

private:
    ofPoint toScreen(const ofPoint& point) const;
    void sendStartFinish(const char* event, bool withScore);

    bool startPending_ = false;
};
