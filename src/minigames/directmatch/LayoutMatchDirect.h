#pragma once

#include "animation/EffectorGroup.h"
#include "graphics/graphic/GraphicsContainer.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/Pause.h"
#include "minigames/directmatch/ElementPool.h"
#include "minigames/directmatch/Grid.h"
#include "minigames/directmatch/MatchElement.h"
#include "minigames/directmatch/MatchRules.h"
#include "minigames/directmatch/Tutorial.h"
#include "tutorial/PairReaction.h"
#include "types/ofPoint.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class Game;
namespace graphic {
class RenderedText;
class WrappedText;
} // namespace graphic

namespace zo_directmatch {

class FieldAction;
class RenderedMatch2Element;

// The direct-match playing field: a grid of element tiles. The player swipes
// from a tile towards a neighbour, or taps one and then a neighbour; reacting
// pairs are consumed and their results play out as field actions (chains,
// line and cross clears), other pairs bump back. Tiles fall into empty cells,
// which are refilled from the opened elements; a dead end clears the field.
// Opening elements completes levels. The state is kept in the package's
// "userData". Built on the first start, not by the constructor; a variant
// wires the life cycle and the touches. Main thread only.
class LayoutMatchDirect : public Widget, public Pause, public DialogDelegate {
public:
    using Cell = rules::Cell;
    using Move = rules::Move;
    static constexpr int kModeLog = 0;
    static constexpr int kModeHelp = 1;
    static constexpr int kModeLevelUp = 2;
    static constexpr int kModePlaying = 3;
    static constexpr uint64_t kLevelUpBoxTag = 1;

    LayoutMatchDirect();
    ~LayoutMatchDirect() override;

    void update(JTime elapsed) override;
    void draw() override;
    void keyPressed(int key) override { onKeyPressed(key); }

    // ---- own slots
    virtual void startGame();
    virtual bool fieldTouchDown(int x, int y);
    virtual bool fieldTouchMoved(int x, int y);
    virtual bool fieldTouchUp(int x, int y);
    virtual void saveState();
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void onKeyPressed(int key);

    // ---- screen
    void tryMatch(Cell first, Cell second);
    void selectCell(Cell cell);
    void showHint(const Move& move);
    void showRandomHint();
    void handleHudCommand(const std::string& word);
    void queueFieldAction(FieldAction* action);
    void sendOpenElementEvent(bool animate);
    void sendScoreEvent(bool animate);
    // Both lists emptied without applying anything (leaving, restarting).
    void discardActions();

    // ---- field
    void buildTables();
    const PairReaction* findReaction(const std::string& a, const std::string& b) const;
    const PairReaction* findReaction(const RenderedMatch2Element* a, const RenderedMatch2Element* b) const;
    std::vector<Move> findPossibleMoves();
    void refillField();
    void settleField();
    void dropColumn(int column);
    void fillEmptyCells();
    void spawnTile(int column, int row, RenderedMatch2Element* tile, float delay);
    void startFall(RenderedMatch2Element* tile, const ofPoint& start, int column, int row, float delay);
    bool isCellFree(int column, int row) const;
    int findLandingRow(int column, int row) const;
    bool isAnythingFalling() const;
    bool landFallenTiles();
    void checkField();
    void checkDeadEnd();
    void startShuffle();
    void startLevelComplete();
    void playLandingClick();
    ofPoint cellCentre(int column, int row) const;
    // A new tile of the element (null entry for a name the table lacks).
    RenderedMatch2Element* makeTile(const std::string& name);
    // Takes a resting tile out of its cell: at the cell's centre, no effectors.
    RenderedMatch2Element* takeTile(int column, int row);
    // takeTile on each cell in order; empty cells are passed over.
    void takeTiles(const std::vector<Cell>& cells, std::vector<RenderedMatch2Element*>& out);
    MatchElement* findElement(const std::string& name);

    // ---- actions
    void applyReaction(RenderedMatch2Element* a, RenderedMatch2Element* b, Cell target, Cell source);
    void showLevelUpBox();

    // ---- levels and record
    void buildLevels();
    void newGame();
    int openResults(const PairReaction& reaction, bool requestTutorial);
    void addScore(int points);
    void levelUp();
    void grantVoid();
    bool loadState();
    void refreshOpenedFlags();
    std::string recordText() const;

    // ---- reading and writing (actions, tutorial, tests, dumps)
    Grid& restingGrid() { return resting_; }
    Grid& fallingGrid() { return falling_; }
    const Grid& restingGrid() const { return resting_; }
    const Grid& fallingGrid() const { return falling_; }
    int getGridWidth() const { return gridWidth_; }
    int getGridHeight() const { return gridHeight_; }
    int getCellWidth() const { return cellWidth_; }
    int getCellHeight() const { return cellHeight_; }
    int getMode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    int getScore() const { return score_; }
    int getLevelIndex() const { return levelIndex_; }
    const std::vector<rules::LevelEntry>& getLevels() const { return levels_; }
    const std::vector<std::string>& getOpenedList() const { return opened_; }
    const std::map<std::string, MatchElement>& getElements() const { return elements_; }
    const std::vector<PairReaction>& getReactions() const { return reactions_; }
    ElementPool& getPool() { return pool_; }
    Tutorial& getTutorial() { return tutorial_; }
    graphic::GraphicsContainer& getOverlay() { return overlay_; }
    const std::list<FieldAction*>& getFieldActions() const { return fieldActions_; }
    const std::list<FieldAction*>& getShuffleActions() const { return shuffleActions_; }
    int& chainCounter() { return chain_; }
    Cell getSelected() const { return selected_; }
    float getHintCountdown() const { return hintCountdown_; }
    const Move& getHintMove() const { return hintMove_; }
    Game* getGame() const { return game_; }
    bool isStarted() const { return started_; }
    MiniGameRandom& random() { return random_; }
    int countTiles(const Grid& grid) const;
    // "mode=M paused=0|1 level=I opened=N/G score=S resting=K falling=K actions=A shuffles=S tutorial=STEP".
    void describeGame(std::string& out) const;
    // A scripted player's swipe: while playing, not paused and idle, the first
    // possible move whose reaction has a result not yet opened, else the first.
    // Gives the first tile's centre and the point `reach` units towards the
    // second, in world units; false when no move is to be made now.
    bool scriptedSwipe(float reach, ofPoint& from, ofPoint& to);

protected:
    // Releases every tile, action and text; nothing is applied or saved.
    void releaseField();
    // The package is current and playable; otherwise the field stays empty.
    Game* game_ = nullptr;
    int gridWidth_ = 6;
    int gridHeight_ = 7;
    int cellWidth_ = 52;
    int cellHeight_ = 52;

private:
    void deleteGridTiles(Grid& grid);
    void sweepActions(std::list<FieldAction*>& list, bool& removed);
    void updateTiles(float dt);
    void drawTiles();
    float remainingDelay(int column, int row) const;
    bool isIdle() const;
    bool kidsSafe() const;
    void sendValueEvent(const char* name, const std::string& value, bool animate);

    int originX_ = 4;
    int originY_ = 35;
    int swipeThreshold_ = 5;
    float hintDelay_ = 10.0f;
    float autosaveCountdown_ = 60.0f;
    graphic::GraphicsContainer overlay_;
    bool started_ = false;
    bool touchInside_ = false;
    std::map<std::string, MatchElement> elements_;
    std::vector<PairReaction> reactions_;
    std::map<std::string, std::map<std::string, const PairReaction*>> pairs_;
    std::vector<std::string> opened_;
    ofPoint touchDown_;
    float hintCountdown_ = 5.0f;
    ElementPool pool_;
    std::list<FieldAction*> fieldActions_;
    std::list<FieldAction*> shuffleActions_;
    graphic::RenderedText* noReactionsText_ = nullptr;
    graphic::WrappedText* helpText_ = nullptr;
    int score_ = 0;
    int mode_ = kModePlaying;
    Move hintMove_;
    std::vector<rules::LevelEntry> levels_;
    int levelIndex_ = 0;
    Cell selected_;
    Grid resting_;
    Grid falling_;
    Grid scratch_;
    Tutorial tutorial_;
    double lastClick_ = 0.0;
    double clickInterval_ = 0.1;
    EffectorGroup effectors_;
    int chain_ = 0;
    MiniGameRandom random_;
};

} // namespace zo_directmatch
