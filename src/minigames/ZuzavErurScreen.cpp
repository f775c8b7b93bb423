// The falling-element game as a widget: layout attributes, appearing and
// leaving, the frame update and draw, touch routing, the "swap" command, the
// boxes and the dump line.
#include "minigames/ZuzavErur.h"

#include "core/CommandDispatcher.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/Json.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "graphics/graphic/Graphic.h"
#include "graphics/ofGraphics.h"
#include "minigames/RenderedTetrisElement.h"
#include "minigames/RenderedTetrisElementAim.h"
#include "minigames/ZuzavErurLogic.h"
#include "minigames/takeMiniGamePackage.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "tutorial/TutFrameRender.h"
#include "ui/WidgetDump.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>

namespace {

// didDisappear releases images by indexing this list, so the names must stay in the order in which
// willAppear asks for them.
const char* const kSmokeImages[2] = {"minigames/smoke01.png", "minigames/smoke02.png"};
const char* const kFallTraceImage = "minigames/fall_trace.png";
const char* const kApplicationClose = "event_application_close";
constexpr int32_t kMaxGridSide = 32;
// Smallest accepted sum of cell size and spacing. The spacing may be negative, since neighbouring
// tiles can overlap.
constexpr int32_t kMinPitch = 2;

} // namespace

ZuzavErur::ZuzavErur() : target_(this)
{
    // Key 0 starts with an empty pair: first is the running activity window, second the one before
    // it, as update shifts them.
    activity_[0] = {0.0f, 0.0f};
    subscribe(kApplicationClose);
}

// willDisappear already does both steps in the usual course. Repeating them covers a widget
// destroyed while still shown, whose pointer would otherwise stay in the dispatcher.
ZuzavErur::~ZuzavErur()
{
    releaseSprites();
    CommandDispatcher::instance().unregisterHandler(kPackage, this);
}

// An absent attribute reads as -1, and only positive values replace a default, so a layout may
// give any subset of the three.
void ZuzavErur::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    int32_t width = xmlAttrInt(element, "grid_width", -1);
    int32_t height = xmlAttrInt(element, "grid_height", -1);
    const int32_t cell = xmlAttrInt(element, "cell_size", -1);
    if (width > kMaxGridSide || height > kMaxGridSide) {
        ofLog(OF_LOG_WARNING, "ZuzavErur: grid %dx%d is larger than %d cells a side; the default size stays", width,
              height, kMaxGridSide);
        // One oversized side discards both: a 40x10 request keeps the whole default grid rather
        // than mixing a default width with a height of 10.
        width = -1;
        height = -1;
    }
    if (width > 0)
        gridWidth_ = width;
    if (height > 0)
        gridHeight_ = height;
    if (cell > 0) {
        // The pitch must stay positive on both axes. With a spacing of -4, a cell_size of 5 gives
        // a pitch of 1 and is refused, while 6 gives 2 and is taken.
        if (cell + spacingX_ < kMinPitch || cell + spacingY_ < kMinPitch) {
            ofLog(OF_LOG_WARNING, "ZuzavErur: cell_size %d leaves no room between cells; the default stays", cell);
        } else {
            cellWidth_ = cell;
            cellHeight_ = cell;
        }
    }
}

// Fetches the images and the game package, but builds no board: appearPending_ leaves that to the
// first update. Until then draw paints nothing and a closing application saves nothing.
void ZuzavErur::willAppear()
{
    Widget::willAppear();
    ImageManager* images = WidgetServices::imageCache();
    smokeImages_.clear();
    fallTraceImage_ = nullptr;
    if (images != nullptr) {
        for (const char* name : kSmokeImages) {
            if (ScalingImage* image = images->getImage(name))
                smokeImages_.push_back(image);
        }
        fallTraceImage_ = images->getImage(kFallTraceImage);
    }
    game_ = takeMiniGamePackage(kPackage, "ZuzavErur");
    appearPending_ = true;
    shown_ = true;
    CommandDispatcher::instance().registerHandler(kPackage, this);
    sendStartFinish("e_start_mini_games", false);
}

// The command handler goes first, so that no "swap" can arrive for a piece that saveAndRelease has
// deleted. The game package is kept, because didDisappear still reads the score from it.
void ZuzavErur::willDisappear()
{
    CommandDispatcher::instance().unregisterHandler(kPackage, this);
    saveAndRelease();
    shown_ = false;
    Widget::willDisappear();
}

void ZuzavErur::didDisappear()
{
    if (ImageManager* images = WidgetServices::imageCache()) {
        for (size_t i = 0; i < smokeImages_.size(); ++i)
            images->releaseImage(kSmokeImages[i]);
        if (fallTraceImage_ != nullptr)
            images->releaseImage(kFallTraceImage);
    }
    // The pointers are dropped with the release, since the image manager may free an image once
    // nobody holds it.
    smokeImages_.clear();
    fallTraceImage_ = nullptr;
    sendStartFinish("e_finish_mini_games", true);
    Widget::didDisappear();
}

// Writes the JSON by hand; the doubled braces are fmt's escape for a single one. A start message
// ends after the time, as in "time":1000}, and a finish message goes on with ,"score":5}. Without
// a game the score is 0.
void ZuzavErur::sendStartFinish(const char* event, bool withScore)
{
    std::string json = fmt::format("{{\"game\":\"{}\",\"time\":{}", kPackage, GameClock::currentTime());
    if (withScore)
        json += fmt::format(",\"score\":{}", game_ != nullptr ? game_->getUserDataScore() : 0);
    json += "}";
    sendJEvent(event, EventValue(this), json);
}

// Saves only while there is a live board: before the first update initGame has not run, and in the
// Released state saveAndRelease has already stored the play or there was no game to begin with.
bool ZuzavErur::onEvent(const Event& event)
{
    // Quitting does not take the screen away: keep the play made so far.
    if (event.name == kApplicationClose && shown_ && !appearPending_ && state_ != State::Released)
        save();
    return false;
}

// Runs once per widget, guarded by setUpDone_. A second run would rebuild the tutorial and so
// forget that its startup step was done.
void ZuzavErur::setUp()
{
    setUpDone_ = true;
    subSteps_ = 2;
    // The top left corner of row 0, column 0 in the widget's own units; cellCentre counts every
    // cell from here.
    originX_ = -2.0f;
    originY_ = 42.0f;
    settleSpeed_ = 150.0f;
    fallInterval_ = 1.5f;
    collectTutorialAnchors();
}

// Passes the positions of the marker children to the tutorial as JSON. A missing child leaves its
// key out, and the tutorial then places that frame at 0,0.
void ZuzavErur::collectTutorialAnchors()
{
    Json anchors("{}");
    const Transform toGame = getWorldToLocalMatrix();
    for (const char* name : {"MT_TUT_01", "MT_TUT_02", "MT_TUT_03"}) {
        Widget* child = findChild(name, true);
        if (child == nullptr)
            continue;
        // Going through world space makes the result independent of how deep the child is nested
        // and of its parents' transforms. The cast below drops the fraction, so 12.9 is stored as
        // 12.
        const ofPoint world = child->getWorldMatrix().applyToPoint(ofPoint(0.0f, 0.0f));
        const ofPoint local = toGame.applyToPoint(world);
        JsonNode node = anchors.add(name, JSON_OBJECT);
        node.add("x", JSON_INT).setInt(static_cast<int>(local.x));
        node.add("y", JSON_INT).setInt(static_cast<int>(local.y));
    }
    tutorial_.setUp(anchors.toString(""));
}

// Runs from the first update after each appearance. Without a game package the state becomes
// Released, which makes update stop before any play and keeps save from being called on closing.
void ZuzavErur::initGame()
{
    buildTables();
    if (game_ == nullptr) {
        state_ = State::Released;
        return;
    }
    random_.seed(MiniGameRandom::gameSeed());
    if (!setUpDone_)
        setUp();
    removeLevelCompleteHud();
    startGame(StartSaved);
}

void ZuzavErur::removeLevelCompleteHud()
{
    // The matches are collected into a list of their own first, so removing them does not disturb
    // a walk over the HUD's graphics.
    std::vector<graphic::Graphic*> found;
    hud_.findByProperty(found, 1, "lvlComplete");
    for (graphic::Graphic* graphic : found)
        hud_.remove(graphic, true);
}

// Advances one frame in layers: the widget and the game flow run even without a game, animations
// and HUD run even while paused, and the play itself needs an unpaused game with no box open.
void ZuzavErur::update(JTime elapsed)
{
    const float dt = static_cast<float>(elapsed.seconds());
    if (appearPending_) {
        initGame();
        appearPending_ = false;
    }
    Widget::update(elapsed);
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    if (game_ == nullptr || state_ == State::Released)
        return;
    // Level index 0 opens with the help frames until that step is done. Play is paused before they
    // start, so the piece does not fall behind them.
    if (state_ == State::Playing && !tutorial_.isActive()) {
        ZuzavErurTut::Step* startup = tutorial_.findStep(ZuzavErurTut::kStartup);
        if (startup != nullptr && !startup->done && ZuzavErurLogic::currentLevel(levels_) == 0) {
            if (!isPaused())
                changePause(true);
            tutorial_.start(ZuzavErurTut::kStartup);
        }
    }
    animations_.update(elapsed);
    hud_.update(dt);
    if (isPaused() || dialogState_ != DialogState::None)
        return;
    if (state_ == State::Playing) {
        activityTimer_ += dt;
        if (activityTimer_ >= ZuzavErurLogic::kActivityWindow) {
            // Each pair shifts by one window: {3, 1} becomes {0, 3}. The older value must be
            // overwritten before the newer one is cleared, or both would end as 0.
            activityTimer_ = 0.0f;
            for (auto& entry : activity_) {
                entry.second.second = entry.second.first;
                entry.second.first = 0.0f;
            }
        }
        playTime_ += dt;
        // State and piece are tested again between the calls below: once one of them ends the play
        // or gives up the piece, the later ones must not run on a null pointer.
        levelCheck();
        if (state_ == State::Playing) {
            computeDifficulty();
            if (dragging_)
                dragTime_ += dt;
            if (piece_ != nullptr)
                fallStep(dt);
            if (piece_ != nullptr)
                hintStep(dt);
            if (state_ == State::Playing)
                updateGrid(dt);
        }
    }
    // These lists also advance outside Playing, because the game-over clearing below ends only
    // when both have run empty.
    updateList(dying_, dt);
    updateList(fading_, dt);
    if (state_ == State::Playing) {
        autosaveTimer_ += dt;
        if (autosaveTimer_ >= autosavePeriod_) {
            autosaveTimer_ = 0.0f;
            save();
        }
    } else if (state_ == State::GameOverClearing && dying_.empty() && fading_.empty()) {
        // The state moves on at once, so the next frame does not open a second end box.
        showEndBox();
        state_ = State::EndBox;
    }
}

// The list owns its graphics: a finished one is erased and deleted here. The index stays put after
// an erase because the next entry slides into the slot; with B finished in A, B, C, index 1 then
// holds C. Entries must not be null.
void ZuzavErur::updateList(std::vector<graphic::Graphic*>& list, float dt)
{
    size_t i = 0;
    while (i < list.size()) {
        graphic::Graphic* graphic = list[i];
        graphic->update(dt);
        if (graphic->effectorsFinished()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            delete graphic;
        } else {
            ++i;
        }
    }
}

// Paints from back to front: fading tiles, grid, piece, aim, dying graphics, HUD, tutorial. An end
// box hides the board but not the HUD, while a level-up box leaves both visible.
void ZuzavErur::draw()
{
    if (appearPending_)
        return;
    if (dialogState_ == DialogState::None || dialogState_ == DialogState::LevelUp) {
        // Neighbouring tiles overlap. The board is drawn from its bottom row
        // up, each tile with its name: the band under a tile's picture, where
        // its name stands, lies over the top of the tile below, never under
        // it, and no name is drawn across another tile. The aim and the tiles
        // fading or dying on a cell draw no name over the one of the tile
        // that takes the cell.
        using Part = RenderedTetrisElement::Part;
        // The lists hold plain graphics too; only element sprites can be drawn without their name,
        // so the cast sorts them out.
        auto drawTile = [](graphic::Graphic* graphic) {
            if (auto* sprite = dynamic_cast<RenderedTetrisElement*>(graphic))
                sprite->drawPart(Part::Tile);
            else
                graphic->draw();
        };
        for (graphic::Graphic* graphic : fading_)
            drawTile(graphic);
        for (auto row = grid_.rows.rbegin(); row != grid_.rows.rend(); ++row) {
            for (GridElement& cell : *row) {
                if (cell.sprite != nullptr)
                    cell.sprite->drawPart(Part::Whole);
            }
        }
        if (piece_ != nullptr)
            piece_->drawPart(Part::Whole);
        const bool startupShowing = tutorial_.isActive() && tutorial_.getCurrentStep() == ZuzavErurTut::kStartup;
        if (aim_ != nullptr && !startupShowing)
            aim_->drawPart(Part::Tile);
        // Colour is global drawing state, so it goes back to opaque white to keep an earlier tint
        // off the dying graphics.
        ofSetColor(255, 255, 255, 255);
        for (graphic::Graphic* graphic : dying_)
            drawTile(graphic);
    }
    for (graphic::Graphic* graphic : hud_.graphics())
        graphic->draw();
    if (tutorial_.isActive() && dialogState_ == DialogState::None)
        tutorial_.draw();
}

// Children get the touch first. Only a touch they leave and that hits this widget reaches the
// board, in whole local units.
bool ZuzavErur::touchDown(const ofPoint& point)
{
    if (Widget::touchDown(point))
        return true;
    ofPoint local;
    if (!hitTest(point, local))
        return false;
    return onTouchDown(static_cast<int>(local.x), static_cast<int>(local.y));
}

// Unlike touchDown this makes no hit test, so a drag is followed beyond the widget's edge.
// onTouchMoved must therefore cope with negative and oversized coordinates.
void ZuzavErur::touchMoved(const ofPoint& point)
{
    Widget::touchMoved(point);
    const ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    onTouchMoved(static_cast<int>(local.x), static_cast<int>(local.y));
}

// Also forwarded without a hit test, so a release outside the widget still reaches the board.
void ZuzavErur::touchUp(const ofPoint& point)
{
    Widget::touchUp(point);
    const ofPoint local = getLocalMatrix().inverse().applyToPoint(point);
    onTouchUp(static_cast<int>(local.x), static_cast<int>(local.y));
}

void ZuzavErur::keyPressed(int /*key*/) {}

// Returns false even when the swap was made, so the result does not tell a caller whether the word
// was acted on.
bool ZuzavErur::handleCommand(const std::string& word, const std::vector<std::string>& /*params*/)
{
    if (word == "swap" && !tutorial_.isActive())
        swapPiece();
    return false;
}

// Resumes play once the last queued box has closed. With two level-up boxes the first closing
// takes the count from 2 to 1 and returns, the second takes it to 0 and goes on. The tag of that
// last box decides between a restart and the next piece.
void ZuzavErur::dialogDidClose(Dialog* /*dialog*/, uint64_t tag)
{
    if (tag != kEndBoxTag && tag != kLevelUpBoxTag)
        return;
    // Two levels completed in one frame queue two boxes: play waits for the last.
    if (pendingBoxes_ > 0)
        --pendingBoxes_;
    if (pendingBoxes_ > 0)
        return;
    // Cleared before the Released test, so a box that outlives the screen's play does not leave
    // the dialog state set.
    dialogState_ = DialogState::None;
    if (state_ == State::Released)
        return;
    if (tag == kEndBoxTag) {
        startGame(StartRestart);
        return;
    }
    if (!levels_.empty()) {
        sendScoreEvent(true);
        sendOpenElementEvent(true);
    }
    state_ = State::Playing;
    spawnPiece();
}

// Uses find rather than indexing, so asking for an unknown name adds no entry. The pointer refers
// into the table and must not outlive its entry.
ElementEntry* ZuzavErur::findElement(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : &it->second;
}

// The save comes first, while the piece and the queue still exist.
void ZuzavErur::saveAndRelease()
{
    save();
    releaseSprites();
    queue_.clear();
    state_ = State::Released;
}

// Deletes the loose sprites and leaves those in grid_ alone. Pointers are nulled and lists
// emptied, so the destructor can call it again after willDisappear.
void ZuzavErur::releaseSprites()
{
    delete piece_;
    piece_ = nullptr;
    delete aim_;
    aim_ = nullptr;
    dragging_ = false;
    for (graphic::Graphic* graphic : dying_)
        delete graphic;
    dying_.clear();
    for (graphic::Graphic* graphic : fading_)
        delete graphic;
    fading_.clear();
}

// Null when the logic reports a negative index. The pointer refers into levels_, so it is good
// only until that list changes.
const ZuzavErurLevel* ZuzavErur::getCurrentLevel() const
{
    const int index = ZuzavErurLogic::currentLevel(levels_);
    return index < 0 ? nullptr : &levels_[static_cast<size_t>(index)];
}

// Steps by pitch but adds half a cell, not half a pitch. With the origin at -2,42, a pitch of 40
// and cells of 44, row 1, column 2 gives x = -2 + 80 + 22 = 100 and y = 42 + 40 + 22 = 104.
ofPoint ZuzavErur::cellCentre(int32_t row, int32_t column) const
{
    return ofPoint(originX_ + static_cast<float>(column * pitchX()) + static_cast<float>(cellWidth_) / 2.0f,
                   originY_ + static_cast<float>(row * pitchY()) + static_cast<float>(cellHeight_) / 2.0f);
}

// Tile lines are gathered in a separate string because the header, written before them, carries
// their count. Each screen rectangle comes from two transformed corners, which describes the tile
// only as long as the transform has no rotation.
void ZuzavErur::dumpBoard(std::string& out) const
{
    const Transform world = getWorldMatrix();
    auto rect = [](const ofRectangle& r) {
        return dumpNumber(r.x) + "," + dumpNumber(r.y) + "," + dumpNumber(r.width) + "," + dumpNumber(r.height);
    };
    std::string tiles;
    int count = 0;
    auto add = [&](const RenderedTetrisElement& sprite, const std::string& where) {
        ofRectangle tile, caption;
        std::string lines;
        if (!sprite.getPlaces(tile, caption, lines))
            return;
        const ofPoint a = world.applyToPoint(ofPoint(tile.x, tile.y));
        const ofPoint b = world.applyToPoint(ofPoint(tile.x + tile.width, tile.y + tile.height));
        tiles += "  tile element=" + sprite.getElementName() + " " + where +
                 " screen=" + rect(ofRectangle(a.x, a.y, b.x - a.x, b.y - a.y)) +
                 " alpha=" + dumpNumber(sprite.getColor().a);
        if (!lines.empty())
            tiles += " caption=" + rect(caption) + lines;
        tiles += "\n";
        ++count;
    };
    // What `draw` draws, in its order.
    const bool drawn = !appearPending_ && (dialogState_ == DialogState::None || dialogState_ == DialogState::LevelUp);
    // Counts down with an unsigned index: the test reads the old value before the decrement, so
    // three rows give 2, 1, 0 and the loop ends without using a wrapped index.
    for (size_t row = grid_.rows.size(); drawn && row-- > 0;) {
        for (size_t column = 0; column < grid_.rows[row].size(); ++column) {
            if (const RenderedTetrisElement* sprite = grid_.rows[row][column].sprite)
                add(*sprite, fmt::format("cell={},{}", row, column));
        }
    }
    if (drawn && piece_ != nullptr)
        add(*piece_, "piece");
    const ofPoint origin = world.applyToPoint(ofPoint(0.0f, 0.0f));
    // Subtracting the transformed origin removes the translation and leaves the scaled pitch: at
    // scale 2 and offset 10 a pitch of 40 maps to 90, the origin to 10, and the step is 80.
    const ofPoint step = world.applyToPoint(ofPoint(static_cast<float>(pitchX()), static_cast<float>(pitchY())));
    out += fmt::format("board game={} tiles={} step={},{}\n", getName(), count, dumpNumber(step.x - origin.x),
                       dumpNumber(step.y - origin.y)) +
           tiles;
    // The help frame `draw` paints over the board and its neighbours.
    TutFrameRender::Placement help;
    if (!appearPending_ && dialogState_ == DialogState::None && tutorial_.placeShown(help)) {
        auto onScreen = [&world, &rect](const ofRectangle& r) {
            const ofPoint a = world.applyToPoint(ofPoint(r.x, r.y));
            const ofPoint b = world.applyToPoint(ofPoint(r.x + r.width, r.y + r.height));
            return rect(ofRectangle(a.x, a.y, b.x - a.x, b.y - a.y));
        };
        const ofPoint tip = world.applyToPoint(help.tip);
        // The frame index is printed counting from 1.
        out += fmt::format("  help step={} index={} frame={} arrow={} tip={},{} text={}\n", tutorial_.getCurrentStep(),
                           tutorial_.getFrameIndex() + 1, onScreen(help.frame), onScreen(help.arrow),
                           dumpNumber(tip.x), dumpNumber(tip.y), onScreen(help.text));
    }
}

void ZuzavErur::describe(std::string& out) const
{
    // Both tables are indexed by the enum's numeric value, so a new state or dialog kind needs its
    // name at the matching position, or the lookup reads the wrong entry or past the end.
    static const char* const kStates[] = {"playing", "levelup", "gameover", "endbox", "released"};
    static const char* const kDialogs[] = {"none", "levelup", "end"};
    const ZuzavErurLevel* level = getCurrentLevel();
    std::string queue;
    for (size_t i = 0; i < queue_.size(); ++i)
        queue += (i > 0 ? "," : "") + queue_[i];
    int cells = 0;
    for (const auto& row : grid_.rows) {
        for (const GridElement& cell : row)
            cells += cell.sprite != nullptr ? 1 : 0;
    }
    out += fmt::format(" state={} dialog={} level={} found={}/{} score={} queue={} piece={} cells={} tutorial={}",
                       kStates[static_cast<int>(state_)], kDialogs[static_cast<int>(dialogState_)],
                       level != nullptr ? level->name : std::string(), foundCount_,
                       level != nullptr ? level->target : 0, score_, queue,
                       piece_ != nullptr ? piece_->getElementName() : std::string(), cells,
                       tutorial_.isActive() ? 1 : 0);
}
