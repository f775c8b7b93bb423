#pragma once

#include "animation/EffectorGroup.h"
#include "core/CommandHandler.h"
#include "core/EventListener.h"
#include "minigames/EltsGrid.h"
#include "minigames/HudElements.h"
#include "minigames/IMTGame.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/PairTable.h"
#include "minigames/Pause.h"
#include "minigames/TargetElement.h"
#include "minigames/ZuzavErurLevel.h"
#include "minigames/ZuzavErurTut.h"
#include "types/ofPoint.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Game;
class RenderedTetrisElement;
class RenderedTetrisElementAim;
class ScalingImage;
namespace graphic {
class Graphic;
}

// The falling-element mini-game (layout tag "ZuzavErur"), played in the
// package "zuzaverur": elements fall one at a time into a grid, the player
// steers, drops and swaps the falling piece, landed elements react with their
// neighbours through the package's two-source reactions, results replace them
// and count as found; found elements complete three levels, then play goes on
// until the board is full. The state is kept in the package's "userData"
// property. Main thread only.
class ZuzavErur : public Widget,
                  public Pause,
                  public IMTGame,
                  public CommandHandler,
                  public DialogDelegate,
                  public EventListener {
public:
    static constexpr const char* kPackage = "zuzaverur";
    static constexpr const char* kRecordVersion = "1.6";
    static constexpr uint64_t kEndBoxTag = 1;
    static constexpr uint64_t kLevelUpBoxTag = 2;
    // The room between the names of neighbouring tiles, in design units.
    static constexpr int32_t kNameGap = 4;

    enum class State { Playing, LevelUpClearing, GameOverClearing, EndBox, Released };
    enum class DialogState { None, LevelUp, End };
    enum StartMode { StartNew = 0, StartSaved = 1, StartRestart = 2 };

    ZuzavErur();
    ~ZuzavErur() override;

    // ---- Widget
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void keyPressed(int key) override;
    // " state=… dialog=… level=… found=F/T score=S queue=… piece=… cells=N tutorial=0|1".
    void describe(std::string& out) const override;
    // The board's section of the dump, in screen units: "board game=NAME
    // tiles=N step=X,Y" (the step from a cell to the next), then a line for
    // each tile drawn with its name, in the order they are drawn (the grid's
    // rows from the bottom up, then the falling piece; none while the end
    // box hides the board):
    //   "  tile element=NAME cell=ROW,COLUMN|piece screen=X,Y,W,H alpha=A
    //    [caption=X,Y,W,H lines=N captionfont=FONT]" (the name in the tile's units).
    void dumpBoard(std::string& out) const;

    // ---- own slots
    virtual void initGame();
    virtual bool onTouchDown(int x, int y);
    virtual bool onTouchMoved(int x, int y);
    virtual bool onTouchUp(int x, int y);
    virtual void saveAndRelease();
    bool handleCommand(const std::string& word, const std::vector<std::string>& params) override;
    Widget* getWidget() override { return this; }
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    const ElementTable& getElements() const override { return elements_; }
    HudElements* getHud() override { return &hud_; }
    ElementEntry* findElement(const std::string& name) override;
    bool onEvent(const Event& event) override;

    // ---- rules
    void buildTables();
    int resolveReactions(int32_t row, int32_t column);
    void updateGrid(float dt);
    void startFall(int32_t row, int32_t column, bool* started = nullptr);
    void applyReaction(const PairReaction& pair);
    void registerResults(const PairReaction* pair, const std::vector<std::string>& results);
    bool markFound(const std::string& name);
    void chooseTarget();

    // ---- levels
    void startGame(int mode);
    void newGame();
    void buildLevels();
    void levelUp(ZuzavErurLevel& level);
    void showEndBox();

    // ---- the piece
    void refillQueue();
    std::string chooseNextElement(const std::vector<std::string>& candidates);
    void sendSlotEvents();
    bool spawnPiece();
    void setCurrentPiece(RenderedTetrisElement* sprite);
    void updateAim();
    void fallStep(float dt);
    bool movePieceTo(const ofPoint& point);
    void swapPiece();
    void computeDifficulty();

    // ---- record
    void save();
    bool load();
    static bool checkVersion(const class KeyValueRecord& record);

    // ---- reading (tests and dumps)
    State getState() const { return state_; }
    DialogState getDialogState() const { return dialogState_; }
    int32_t getScore() const { return score_; }
    int32_t getFoundCount() const { return foundCount_; }
    float getDifficulty() const { return difficulty_; }
    float getFallInterval() const { return fallInterval_; }
    const std::vector<ZuzavErurLevel>& getLevels() const { return levels_; }
    const ZuzavErurLevel* getCurrentLevel() const;
    const std::vector<std::string>& getOpenList() const { return openList_; }
    const std::vector<std::string>& getQueue() const { return queue_; }
    const PairTable& getPairs() const { return pairs_; }
    EltsGrid& getGrid() { return grid_; }
    RenderedTetrisElement* getPiece() const { return piece_; }
    RenderedTetrisElementAim* getAim() const { return aim_; }
    ZuzavErurTut& getTutorial() { return tutorial_; }
    TargetElement& getTarget() { return target_; }
    MiniGameRandom& random() { return random_; }
    Game* getGame() const { return game_; }
    const std::vector<graphic::Graphic*>& getDyingList() const { return dying_; }
    const std::vector<graphic::Graphic*>& getFadingList() const { return fading_; }
    bool isAppearPending() const { return appearPending_; }
    int32_t getGridWidth() const { return gridWidth_; }
    int32_t getGridHeight() const { return gridHeight_; }
    int32_t getCellWidth() const { return cellWidth_; }
    float getPlayTime() const { return playTime_; }
    void setPlayTime(float seconds) { playTime_ = seconds; }
    int32_t getScoreAtLevelStart() const { return scoreAtLevelStart_; }
    bool isKidsSafe() const { return kidsSafe_; }
    // The centre of a cell in the game's coordinates.
    ofPoint cellCentre(int32_t row, int32_t column) const;
    // The cell under a point, clamped into the grid.
    void cellAt(const ofPoint& point, int32_t& row, int32_t& column) const;

private:
    friend class ZuzavErurTestAccess;

    // screen
    void setUp();
    void collectTutorialAnchors();
    void releaseSprites();
    void updateList(std::vector<graphic::Graphic*>& list, float dt);
    void sendStartFinish(const char* event, bool withScore);
    void sendScoreEvent(bool animate);
    void sendOpenElementEvent(bool animate);
    void removeLevelCompleteHud();
    int32_t pitchX() const { return cellWidth_ + spacingX_; }
    int32_t pitchY() const { return cellHeight_ + spacingY_; }
    bool toLocal(const ofPoint& point, ofPoint& local) const;

    // rules
    bool isSettled(int32_t row, int32_t column) const;
    bool usableForKidsSafe(const PairReaction& pair) const;
    bool isUsableName(const std::string& name) const;
    void playReaction(RenderedTetrisElement* landed, RenderedTetrisElement* reacting, RenderedTetrisElement* result);
    bool blastRows(int32_t row, int32_t column, const std::vector<std::pair<int32_t, int32_t>>& reactors);
    void playConversion(RenderedTetrisElement* copy, RenderedTetrisElement* old, RenderedTetrisElement* result,
                        int code, float duration);
    // A board sprite of the element (null for none), its name kept to one
    // line under its tile.
    RenderedTetrisElement* makeSprite(const std::string& name);
    RenderedTetrisElement* makeSprite(ElementEntry* entry);
    graphic::Graphic* makeSmoke();
    void addLevelPoints(RenderedTetrisElement* old, RenderedTetrisElement* result);
    void addKind(int kind);
    void showScorePopup(const std::vector<std::pair<int32_t, int32_t>>& cells);

    // levels
    void levelCheck();
    void purgeDyingList();
    void clearBoardFalling(float unit);
    void clearBoardSpinning(float unit, float from, float to);
    void gatherBoardIntoDying();

    // piece
    void hintStep(float dt);
    void dropPiece(int y);
    void bounce(RenderedTetrisElement* sprite, bool squash);
    int32_t landingRowBelow(int32_t row, int32_t column) const;

    // configuration
    int32_t gridWidth_ = 6;
    int32_t gridHeight_ = 7;
    int32_t cellWidth_ = 64;
    int32_t cellHeight_ = 64;
    int32_t spacingX_ = -12;
    int32_t spacingY_ = -12;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    int queueLength_ = 3;

    // state
    State state_ = State::Playing;
    DialogState dialogState_ = DialogState::None;
    int pendingBoxes_ = 0;
    bool setUpDone_ = false;
    bool appearPending_ = false;
    bool shown_ = false;
    bool kidsSafe_ = false;
    float playTime_ = 0.0f;
    float difficulty_ = 0.0f;

    ElementTable elements_;
    PairTable pairs_;
    std::vector<std::string> openList_;
    int32_t foundCount_ = 0;

    std::vector<std::string> queue_;
    RenderedTetrisElement* piece_ = nullptr;
    RenderedTetrisElementAim* aim_ = nullptr;
    std::vector<std::string> partners_;
    std::vector<graphic::Graphic*> dying_;
    std::vector<graphic::Graphic*> fading_;

    EltsGrid grid_;
    HudElements hud_;
    ZuzavErurTut tutorial_;
    TargetElement target_;
    MiniGameRandom random_;

    int32_t score_ = 0;
    int32_t pending_ = 0;
    std::vector<ZuzavErurLevel> levels_;
    std::vector<std::string> openAtLevelStart_;
    int32_t scoreAtLevelStart_ = 0;
    std::string swapElement_;

    EffectorGroup animations_;
    std::vector<ScalingImage*> smokeImages_;
    ScalingImage* fallTraceImage_ = nullptr;
    Game* game_ = nullptr;
    float autosaveTimer_ = 0.0f;
    float autosavePeriod_ = 5000.0f;

    // the falling piece
    float fallInterval_ = 1.5f;
    int subSteps_ = 2;
    float fallTimer_ = 0.0f;
    int subStep_ = 0;
    float settleSpeed_ = 150.0f;
    float hintInterval_ = 1.5f;
    float hintTimer_ = 0.0f;
    int32_t hintRadiusEasy_ = 5;
    int32_t hintRadiusHard_ = 2;
    std::map<int, std::pair<float, float>> activity_;
    // The free-from-top counts of the last difficulty step (kept for its storage).
    std::vector<int32_t> freeCounts_;
    float activityTimer_ = 0.0f;

    // touches
    ofPoint touchDownPoint_;
    ofPoint lastMove_;
    ofPoint previousMove_;
    ofPoint pieceStart_;
    bool dragging_ = false;
    float dragTime_ = 0.0f;
    bool touchInside_ = false;
};
