/*
 * Runs the groups screen as a state machine: a grid of group icons, one open pane with icon
 * columns beside it, or two panes. Three states hold the pictures: live_ is drawn and touched,
 * from_ and to_ are the ends of a transition. Opening or closing fills both ends and copies from_
 * into live_; update blends live_ between them by clock_, and finishTransition copies to_ into
 * live_, sets mode_ and may start a queued step. Touch down, move and up are ignored while a
 * transition runs. Taps and drops on elements lead to a selection or to tryReaction.
 */
#include "screens/LayoutGroups.h"

#include "bonus/CommodityPresenter.h"
#include "core/CSVParser.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/MessageQueue.h"
#include "core/StringUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "math/ofMath.h"
#include "menus/NotificationMng.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicReactionInfo.h"
#include "model/IZembleGame.h"
#include "resources/GroupImagesManager.h"
#include "resources/ImageManager.h"
#include "screens/GroupsArrangement.h"
#include "screens/GroupsDrawer.h"
#include "screens/HintDialog.h"
#include "screens/ReactionAttempt.h"
#include "screens/ScreenServices.h"
#include "shop/ActionNotification.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "graphics/ScreenScaler.h"
#include "tutorial/GlowTutorialSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <vector>

namespace {

const char* const kGroupsInitial = "GROUPS_INITIAL";
const char* const kSelectElement = "SELECT_ELEMENT";
constexpr float kPi = 3.14159265358979f;

// Zero without services or an image manager; the frames computed from it then have no size, but
// the arrangement functions still run.
float maxGroupWidth()
{
    ScreenServices* services = ScreenServices::instance();
    GroupImagesManager* groups = services != nullptr ? services->getGroupImagesManager() : nullptr;
    return groups != nullptr ? groups->getMaxImageWidth() : 0.0f;
}

float maxGroupHeight()
{
    ScreenServices* services = ScreenServices::instance();
    GroupImagesManager* groups = services != nullptr ? services->getGroupImagesManager() : nullptr;
    return groups != nullptr ? groups->getMaxImageHeight() : 0.0f;
}

// The size of one element tile. The panes take their column width from it, and their header is two
// by two tiles.
ofPoint cellSize()
{
    ScreenServices* services = ScreenServices::instance();
    ElementImagesManager2* elements = services != nullptr ? services->getElementImagesManager() : nullptr;
    if (elements == nullptr)
        return ofPoint(0.0f, 0.0f);
    return ofPoint(elements->getMaxBorderWidth(), elements->getMaxBorderHeight());
}

ofPoint centreOf(const ofRectangle& r)
{
    return ofPoint(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// A point on the border counts as outside, so two frames that share an edge do not both take a
// touch on it.
bool strictlyInside(const ofRectangle& r, const ofPoint& p)
{
    return p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// Rounds to hundredths, and {:g} drops trailing zeros: 12.3456 gives "12.35" and 12.0 gives "12".
std::string dumpNumber(float value)
{
    return fmt::format("{:g}", std::round(value * 100.0f) / 100.0f);
}

std::string dumpRect(const ofRectangle& r)
{
    return dumpNumber(r.x) + "," + dumpNumber(r.y) + "," + dumpNumber(r.width) + "," + dumpNumber(r.height);
}

void userInteraction(LayoutGroups* screen)
{
    sendJEvent("e_user_interaction", EventValue(static_cast<Layout*>(screen)), "{}");
}

} // namespace

LayoutGroups::LayoutGroups()
{
    resetState();
}

void LayoutGroups::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Layout::loadFromXml(xmlPath, element);
    addGlowTutorialsToGroupsScreen(this);
    ActionNotification::ensure(this);
    CommodityPresenter::ensure(this);
}

LayoutGroups::~LayoutGroups()
{
    // The label is a member and is destroyed before the Layout base, so it has to leave the child
    // list first.
    captionLabel_.detachFromParent();
    if (hintDialog_)
        hintDialog_->detachFromParent();
}

Game* LayoutGroups::currentGame() const
{
    GameFlow* flow = ScreenServices::gameFlow();
    return flow != nullptr ? flow->getCurrentGame() : nullptr;
}

// Without a current game an element counts as not ready, which sends touchDown and handleDrop to
// their ghost offer instead of a drag or reaction.
bool LayoutGroups::isReady(const std::string& element) const
{
    Game* game = currentGame();
    return game != nullptr && game->isElementReady(element);
}

// ---------------------------------------------------------------- appearance

void LayoutGroups::resetState()
{
    // A transitionEnd_ of zero means that no transition runs; update, the touch handlers and
    // onBack test it in that sense.
    transitionStart_ = 0.0;
    transitionEnd_ = 0.0;
    mode_ = Hidden;
    clearState(live_);
    clearState(from_);
    clearState(to_);
    // Touch, drag, hover and selection refer to groups, panes and indices of the state just
    // cleared, so they are reset with it.
    touchedGroup_.clear();
    dragPane_ = nullptr;
    dragIndex_ = -1;
    dragCopy_.reset();
    hoverPane_ = nullptr;
    hoverIndex_ = -1;
    selection_ = Selection();
    fromMode_ = Hidden;
    toMode_ = Hidden;
    // The menu's hooks ran with the screen's disappearance.
    if (hintDialog_)
        hintDialog_->detachFromParent();
    if (captionLabel_.getParent() == nullptr) {
        // The label is a member, so the parent must not delete it. The parent test above keeps a
        // second reset from adding it twice.
        captionLabel_.setOwnedByParent(false);
        addChild(&captionLabel_, 0, true);
    }
}

// Prepares what the first frame needs: the field, the background names, the drawer, handed-over
// rectangles and a wanted element. The entering transition itself waits for the first update,
// through enterPending_.
void LayoutGroups::willAppear()
{
    resetState();
    Layout::willAppear();
    Widget* field = findChild("field", true);
    // The arrangements are computed inside this rectangle; a layout with no "field" child uses the
    // whole bounds.
    fieldRect_ = field != nullptr ? field->getFrame() : getBounds();

    if (JImage* background = findChildAs<JImage>("bkg", true))
        backgroundImage_ = background->getImageName();
    else
        backgroundImage_.clear();
    if (Game* game = currentGame()) {
        game->StringStringProperty::set("game_background", backgroundImage_);
        // The reaction background is the same file name with a prefix in the same folder:
        // "bkg/cave.png" becomes "bkg/reaction_cave.png". A name without a slash is passed on
        // unchanged.
        std::string reaction = backgroundImage_;
        size_t slash = reaction.rfind('/');
        if (slash != std::string::npos)
            reaction = reaction.substr(0, slash + 1) + "reaction_" + reaction.substr(slash + 1);
        game->StringStringProperty::set("reaction_game_background", reaction);
    }
    attachGroupsDrawer();

    clearSelection();
    shakes_.clear();
    // Transition times and the selection's wobble are measured on clock_, which adds up the
    // elapsed time of the updates since this appearance.
    clock_ = 0.0;
    // Both messages are taken before the first update: layoutGroupsOffscreen uses the rectangles
    // while entering, and the pending groups are opened once the entering transition has ended.
    takeGroupsInitial();
    takeSelectElementMessage();
    enterPending_ = true;

    captionLabel_.setAlpha(0.0f);
    captionLabel_.setFont("author");
    captionLabel_.setAlign(546);
    captionLabel_.setText(true, "HINT2_TITLE");
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->setGroupsChanged(false);
    updatePauseBack();
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->showSwitchedToEpisode();

    subscribe("e_open_group");
    subscribe("e_next_episode_after");
    subscribe("event_kill_hint_dialog");

    Game* game = currentGame();
    if (game != nullptr && !game->hasEnoughLight())
        CommandDispatcher::instance().dispatch(Command("msg_box", {"no_enough_light"}, ""));
    sendSceneStartEvents();
    sendNamedEvent("e_layout_groups_will_appear", EventValue(static_cast<Layout*>(this)));
}

void LayoutGroups::didDisappear()
{
    // Detached before it is deleted, so that its host keeps no pointer to it. The next willAppear
    // builds a new drawer and reads the field's clip again.
    if (Widget* drawer = findChild("groupsdrawer", true)) {
        drawer->detachFromParent();
        delete drawer;
    }
    // Icons live in a map and are not added as children, so they are told here that they
    // disappear.
    for (auto& [name, icon] : live_.icons)
        icon->didDisappear();
    live_.first.didDisappear();
    live_.second.didDisappear();
    dragCopy_.reset();
    Layout::didDisappear();
}

void LayoutGroups::attachGroupsDrawer()
{
    if (findChild("groupsdrawer", true) != nullptr)
        return;
    auto* drawer = new GroupsDrawer(this);
    drawer->setOwnedByParent(true);
    Widget* game = findChild("game", true);
    Widget* host = game != nullptr ? game : this;
    host->addChild(drawer, 100, true);
    Widget* field = findChild("field", false);
    if (field == nullptr && game != nullptr)
        field = game->findChild("field", false);
    // The drawer takes over the field's clip, so that the flying icons and sliding panes are cut
    // like the field's own content. The clip is given in the field's coordinates; two opposite
    // corners go through world space into the drawer's, which is enough for transforms that move
    // and scale.
    if (field != nullptr) {
        drawer->setClipMode(field->getClipMode());
        ofRectangle clip = field->getClipMode() == kClipRect ? field->getClipRect() : field->getBounds();
        Transform toDrawer = drawer->getWorldToLocalMatrix();
        Transform fromField = field->getWorldMatrix();
        ofPoint a = toDrawer.applyToPoint(fromField.applyToPoint(ofPoint(clip.x, clip.y)));
        ofPoint b = toDrawer.applyToPoint(fromField.applyToPoint(ofPoint(clip.x + clip.width, clip.y + clip.height)));
        ofRectangle rect(a.x, a.y, b.x - a.x, b.y - a.y);
        drawer->setClipRect(rect);
        // In this mode a widget is clipped to its own bounds, so the drawer needs the field's
        // rectangle as its frame as well.
        if (field->getClipMode() == kClipBounds)
            drawer->setFrame(rect);
    }
}

void LayoutGroups::takeGroupsInitial()
{
    std::string text = ScreenServices::popMessage(kGroupsInitial);
    if (text.empty())
        return;
    // Rows read name, x, y, width, height: "fire,10,20,64,64" gives the group fire a 64 by 64
    // start frame at (10, 20). Shorter rows are skipped, and a cell that does not start with a
    // number reads as 0 through strtof.
    CSVParser parser(',', '"');
    parser.parseString(text);
    initialGroupRects_.clear();
    for (int row = 0; row < parser.getRowCount(); ++row) {
        if (parser.getColumnCount(row) < 5)
            continue;
        ofRectangle rect(std::strtof(parser.getCell(1, row).c_str(), nullptr), std::strtof(parser.getCell(2, row).c_str(), nullptr),
                         std::strtof(parser.getCell(3, row).c_str(), nullptr), std::strtof(parser.getCell(4, row).c_str(), nullptr));
        initialGroupRects_.push_back({parser.getCell(0, row), rect});
    }
}

void LayoutGroups::takeSelectElementMessage()
{
    std::string name = ScreenServices::popMessage(kSelectElement);
    Game* game = currentGame();
    if (name.empty() || game == nullptr)
        return;
    // An element that is not ready still gets its group opened if it is among the available ones,
    // but the pending selection below is set for ready elements alone.
    if (!game->isElementReady(name))
        offerGhostElement(name);
    const Game::ElementMap& available = game->getAvailableElements();
    auto found = available.find(name);
    if (found == available.end())
        return;
    // Picks the groups to reach and leaves the steps to advancePendingGroups. With two panes open,
    // the one opened last stays: A and B open, lastOpenedPane_ 1 and C wanted give the pair A, C;
    // otherwise the pair is C, B. A group that is already open needs no pair. When willAppear
    // calls this, mode_ is Hidden and the last branch applies.
    const std::string& g = found->second->getGroup();
    const std::string& a = live_.first.getGroup();
    const std::string& b = live_.second.getGroup();
    if (mode_ == FirstOpen && g != a) {
        pendingFirstGroup_ = a;
        pendingSecondGroup_ = g;
    } else if (mode_ == SecondOpen && g != b) {
        pendingFirstGroup_ = g;
        pendingSecondGroup_ = b;
    } else if (mode_ == BothOpen && g != a && g != b) {
        if (lastOpenedPane_ == 1) {
            pendingFirstGroup_ = a;
            pendingSecondGroup_ = g;
        } else {
            pendingFirstGroup_ = g;
            pendingSecondGroup_ = b;
        }
    } else if (mode_ == Hidden || mode_ == Grid) {
        pendingFirstGroup_ = g;
        pendingSecondGroup_.clear();
    }
    if (game->isElementReady(name))
        pendingSelection_ = name;
}

void LayoutGroups::sendSceneStartEvents()
{
    sendSceneStartEvents(*this);
}

void LayoutGroups::sendSceneStartEvents(Layout& screen)
{
    ScreenServices* services = ScreenServices::instance();
    MessageQueue* messages = services != nullptr ? services->getMessageQueue() : nullptr;
    EventValue sender(&screen);
    // The message is cleared once seen, so the show events belong to one arrival; a later
    // appearance without a new message sends "e_ui_init".
    if (messages != nullptr && messages->hasMessage("msg_id_transition_from_planet")) {
        messages->clearMessages("msg_id_transition_from_planet");
        sendJEvent("e_show_scene", sender, "{\"cmd\":\"play\"}");
        sendJEvent("e_ui_show", sender, "{\"cmd\":\"play\"}");
    } else {
        sendJEvent("e_ui_init", sender, "{\"cmd\":\"play\"}");
    }
}

// Goes by mode_, which keeps the mode being left until a transition ends. That is why
// finishTransition calls this again after it has set the new mode.
void LayoutGroups::updatePauseBack()
{
    if (Widget* pause = findChild("pause", true))
        pause->setVisible(mode_ == Grid);
    if (Widget* back = findChild("back", true))
        back->setVisible(mode_ != Grid);
}

void LayoutGroups::unloadResources()
{
    logBadge_.release(*this);
    Layout::unloadResources();
}

// ---------------------------------------------------------------- frame

void LayoutGroups::update(JTime elapsed)
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->update(elapsed);
    logBadge_.refresh(*this);
    Layout::update(elapsed);
    clock_ += elapsed.seconds();
    // clock_ has already advanced by this frame's time, so the entering transition starts from now
    // and a long first frame does not eat into it. mode_ then stays Hidden until the transition
    // ends.
    if (enterPending_) {
        enterPending_ = false;
        enterScreen();
        mode_ = fromMode_;
    }
    for (auto& [name, icon] : live_.icons)
        icon->update(JTime());
    if (transitionEnd_ > 0.0)
        interpolate();
    // The frame that reaches the end is first blended at t = 1 and then replaced by the target
    // state. finishTransition may start a further transition at once, which makes transitionEnd_
    // positive again.
    if (transitionEnd_ > 0.0 && clock_ >= transitionEnd_)
        finishTransition();
    // The sine runs at 18 pi radians a second: nine swings a second, five degrees to either side.
    if (ElementImage* selected = selection_.pane != nullptr ? selection_.pane->pictureAt(selection_.index) : nullptr)
        selected->setRotation(Angle::fromDegrees(5.0f * std::sin(18.0f * kPi * static_cast<float>(clock_))));
    updateShakes(elapsed);
}

void LayoutGroups::updateShakes(JTime elapsed)
{
    if (shakes_.empty())
        return;
    // r runs from 0 to 1 over kShakeSeconds and is multiplied by ten pi, which gives five full
    // swings of up to 3 units sideways. The offsets are stored here and added by drawPane. The
    // map's picture pointers serve as keys and are not followed, so a picture may go before its
    // shake ends.
    double r = shakeClock_ / kShakeSeconds;
    for (auto& [picture, shake] : shakes_)
        shake.offset = 3.0f * std::sin(static_cast<float>(r) * 31.41592653589793f - shake.phase);
    shakeClock_ += elapsed.seconds();
    if (shakeClock_ > kShakeSeconds)
        shakes_.clear();
}

void LayoutGroups::drawGroups()
{
    // The drawing order is the stacking order: icons cover the panes, and the dragged copy lies
    // over both. The copy outlives its drag, so dragPane_ decides whether it is shown.
    drawPane(live_.first);
    drawPane(live_.second);
    for (auto& [name, icon] : live_.icons)
        icon->render();
    if (dragPane_ != nullptr && dragCopy_)
        dragCopy_->render();
}

void LayoutGroups::drawPane(ElementPane& pane)
{
    if (pane.isEmpty())
        return;
    pane.header().render();
    ofRectangle copyFrame = dragCopy_ ? dragCopy_->getFrame() : ofRectangle();
    ofPoint copyCentre = centreOf(copyFrame);
    for (size_t k = 0; k < pane.entries().size(); ++k) {
        ElementImage* picture = pane.entries()[k].picture.get();
        if (picture == nullptr)
            continue;
        // Alpha, position and scale are changed for one render and put back after it. Hit tests
        // and later frames thus work with the picture's real values.
        float alpha = picture->getAlpha();
        ofPoint position = picture->getPosition();
        ofPoint scale = picture->getScale();
        const int index = static_cast<int>(k);
        if (dragPane_ == &pane && dragIndex_ == index) {
            // The picture left behind fades in as the copy moves away: its alpha grows with the
            // squared distance of the centres over the tile's area. On a 60 by 60 tile a distance
            // of 30 gives 900 / 3600 = 0.25, and 60 or more gives full alpha. The area test avoids
            // a division by zero.
            ofRectangle frame = picture->getFrame();
            ofPoint centre = centreOf(frame);
            float dx = copyCentre.x - centre.x;
            float dy = copyCentre.y - centre.y;
            float area = frame.width * frame.height;
            if (area > 0.0f)
                picture->setAlpha(alpha * std::min(dx * dx + dy * dy, area) / area);
        } else if (hoverPane_ == &pane && hoverIndex_ == index) {
            picture->setScale(1.2f);
        } else {
            auto shake = shakes_.find(picture);
            if (shake != shakes_.end())
                picture->setPosition(position.x + shake->second.offset, position.y);
        }
        picture->render();
        picture->setAlpha(alpha);
        picture->setPosition(position);
        picture->setScale(scale);
    }
}

// ---------------------------------------------------------------- arrangements

std::vector<std::string> LayoutGroups::groupNames() const
{
    std::vector<std::string> names;
    collectGroups(names);
    return names;
}

// False means that there is no game, and the layout functions then keep the icons they have. True
// with an empty list means that no group is open, and they clear them.
bool LayoutGroups::collectGroups(std::vector<std::string>& out) const
{
    out.clear();
    Game* game = currentGame();
    if (game == nullptr)
        return false;
    for (const auto& [name, group] : game->getOpenedAvailableGroups())
        out.push_back(name);
    return true;
}

int LayoutGroups::countGroups() const
{
    std::vector<std::string> names;
    collectGroups(names);
    return static_cast<int>(names.size());
}

// An icon is no child of the screen, so its willAppear is called by hand; clearState and copyState
// call didDisappear before they drop icons.
std::unique_ptr<GroupImage> LayoutGroups::makeIcon(const std::string& group) const
{
    auto icon = std::make_unique<GroupImage>(group, std::string());
    icon->setShowHalo(true);
    icon->setEffectsEnabled(true);
    icon->willAppear();
    return icon;
}

std::unique_ptr<GroupImage> LayoutGroups::copyIcon(const GroupImage& source)
{
    auto icon = std::make_unique<GroupImage>(source.getGroupName(), std::string());
    icon->assign(source);
    icon->setScale(source.getScaleX());
    icon->setEffectsEnabled(source.isEffectsEnabled());
    icon->update(JTime());
    return icon;
}

void LayoutGroups::copyState(State& to, const State& from)
{
    // Copying a state onto itself would clear the icons before they were read.
    if (&to == &from)
        return;
    for (auto& [name, icon] : to.icons)
        icon->didDisappear();
    to.icons.clear();
    // New icon objects, so that moving the icons of live_ leaves those of from_ and to_ unchanged.
    for (const auto& [name, icon] : from.icons)
        to.icons[name] = copyIcon(*icon);
    to.first.copyFrom(from.first);
    to.second.copyFrom(from.second);
}

void LayoutGroups::clearState(State& state)
{
    for (auto& [name, icon] : state.icons)
        icon->didDisappear();
    state.icons.clear();
    state.first.clear();
    state.second.clear();
}

void LayoutGroups::layoutGroupGrid(State& state)
{
    std::vector<std::string> names;
    if (collectGroups(names)) {
        // Frames and names match by index. Six groups, for example, stand in two columns of three
        // at 0.6 of the largest image size.
        std::vector<ofRectangle> frames = groups_arrangement::grid(static_cast<int>(names.size()), fieldRect_,
                                                                   maxGroupWidth(), maxGroupHeight());
        state.icons.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            auto icon = makeIcon(names[i]);
            icon->setFrame(frames[i]);
            state.icons[names[i]] = std::move(icon);
        }
    }
    // The grid has no panes, so a closing transition that needs one in to_ has to copy it in after
    // this call.
    state.first.clear();
    state.second.clear();
    updatePauseBack();
}

void LayoutGroups::layoutGroupColumns(IconMap& icons, bool leftSide)
{
    std::vector<std::string> names;
    if (!collectGroups(names))
        return;
    // The columns take the side that the open pane leaves free. Seven groups give two columns, of
    // four and three icons, at 0.6 of the largest image size.
    std::vector<ofRectangle> frames = groups_arrangement::columns(static_cast<int>(names.size()), fieldRect_,
                                                                  leftSide, maxGroupWidth(), maxGroupHeight());
    icons.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        auto icon = makeIcon(names[i]);
        icon->setFrame(frames[i]);
        icons[names[i]] = std::move(icon);
    }
}

void LayoutGroups::layoutGroupsOffscreen(State& state)
{
    std::vector<std::string> names;
    if (collectGroups(names)) {
        // The field and the icons are laid out in design units, so the window is converted to them
        // before places beyond its edges are computed.
        const ScreenScaler& scaler = ScreenScaler::instance();
        ofRectangle screen = scaler.screenRectToDesign(ofRectangle(
            0.0f, 0.0f, static_cast<float>(scaler.getScreenWidth()), static_cast<float>(scaler.getScreenHeight())));
        // Without a window size the scaler has no measure (not a number).
        if (!(screen.width > 0.0f && std::isfinite(screen.x) && std::isfinite(screen.width)))
            screen = getBounds();
        std::vector<ofRectangle> frames = groups_arrangement::offscreen(static_cast<int>(names.size()), fieldRect_,
                                                                        screen, maxGroupWidth(), maxGroupHeight());
        state.icons.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            auto icon = makeIcon(names[i]);
            ofRectangle frame = frames[i];
            // A handed-over rectangle replaces the offscreen place and is erased when used: the
            // icon enters from it, while leaving later sends the icon to its offscreen place.
            auto handed = std::find_if(initialGroupRects_.begin(), initialGroupRects_.end(),
                                       [&](const auto& entry) { return entry.first == names[i]; });
            if (handed != initialGroupRects_.end()) {
                frame = handed->second;
                initialGroupRects_.erase(handed);
            }
            icon->setFrame(frame);
            state.icons[names[i]] = std::move(icon);
        }
    }
    state.first.clear();
    state.second.clear();
}

void LayoutGroups::buildPane(ElementPane& pane, bool left, float alpha, float scale)
{
    // Cleared first, so a missing game or an unknown group leaves the pane without pictures.
    pane.clearEntries();
    Game* game = currentGame();
    if (game == nullptr)
        return;
    const std::string group = pane.getGroup();
    if (game->getAvailableGroups().count(group) == 0 && game->getOpenedGroups().count(group) == 0)
        return;
    ofPoint cell = cellSize();
    std::vector<Game::ElementInfo*> elements;
    game->elementsOfGroup(group, false, elements);
    // How far below each picture's top its name reaches.
    std::vector<float> reaches;
    // Elements with a count of zero get no picture. The reaches and the entries grow in the same
    // pass, so index k means the same element in both, and in the frames computed from them below.
    for (Game::ElementInfo* element : elements) {
        if (element == nullptr || element->getCount() == 0)
            continue;
        auto picture = std::make_unique<ElementImage>(element, std::string());
        picture->setFrame(ofRectangle(0.0f, 0.0f, cell.x, cell.y));
        picture->setAlpha(alpha);
        picture->setScale(scale);
        picture->willAppear();
        ofRectangle caption;
        // The reach is the foot of the name, but a tile's height at least. With an 80 unit tile
        // and a name 25 high that starts at 70 it is 95, and pane() then spaces the column max(80,
        // 95 - 3) = 92 apart if the field's height allows it.
        reaches.push_back(picture->getCaptionBlock(caption) ? std::max(cell.y, caption.y + caption.height) : cell.y);
        pane.entries().push_back({element->getName(), std::move(picture)});
    }
    groups_arrangement::PaneFrames frames = groups_arrangement::pane(reaches, fieldRect_, left, cell.x, cell.y);
    GroupImage& header = pane.header();
    header.setFrame(frames.header);
    // The header keeps scale 1 in a hidden pane too; its alpha and its place do the hiding.
    header.setScale(1.0f);
    header.setAlpha(alpha);
    header.setRotation(Angle());
    for (size_t k = 0; k < pane.entries().size(); ++k)
        pane.entries()[k].picture->setPosition(frames.pictures[k].x, frames.pictures[k].y);
}

// The closed end of a pane's animation: pictures at alpha 0 and scale 0 in their usual places, the
// header transparent and moved out by its own width. With tiles 80 wide and a field starting at 0,
// the left header goes from x -80 to -240.
void LayoutGroups::buildHiddenPane(ElementPane& pane, bool left)
{
    buildPane(pane, left, 0.0f, 0.0f);
    ofRectangle frame = pane.header().getFrame();
    frame.x += left ? -frame.width : frame.width;
    pane.header().setFrame(frame);
}

void LayoutGroups::firstPaneState(State& state, const std::string& group)
{
    // The first pane stands at the left, so the icon columns go to the right edge. secondPaneState
    // mirrors both.
    layoutGroupColumns(state.icons, false);
    state.first.setGroup(group);
    buildPane(state.first, true, 1.0f, 1.0f);
    state.second.clear();
    updatePauseBack();
}

void LayoutGroups::secondPaneState(State& state, const std::string& group)
{
    layoutGroupColumns(state.icons, true);
    state.second.setGroup(group);
    buildPane(state.second, false, 1.0f, 1.0f);
    state.first.clear();
    updatePauseBack();
}

// Both panes must have their groups set, since buildPane reads them. The icon of the kept pane's
// group is laid exactly on that pane's header, and the other icons wait in their columns at alpha
// 0. Callers that open or close one of two panes hide that header, so the flying icon stands in
// for it.
void LayoutGroups::bothPanesState(State& state, bool keepFirst)
{
    buildPane(state.first, true, 1.0f, 1.0f);
    buildPane(state.second, false, 1.0f, 1.0f);
    layoutGroupColumns(state.icons, keepFirst);
    const ElementPane& kept = keepFirst ? state.first : state.second;
    for (auto& [name, icon] : state.icons) {
        if (name == kept.getGroup())
            icon->setFrame(kept.header().getFrame());
        else
            icon->setAlpha(0.0f);
    }
    updatePauseBack();
}

// ---------------------------------------------------------------- transitions

void LayoutGroups::beginTransition(int toMode)
{
    transitionStart_ = clock_;
    transitionEnd_ = clock_ + kTransitionSeconds;
    // Both ends begin as copies of what is shown, and the callers then overwrite them. mode_ keeps
    // its old value until finishTransition.
    copyState(from_, live_);
    copyState(to_, live_);
    fromMode_ = mode_;
    toMode_ = toMode;
    // Reset here, so openSecondBeside and openFirstBeside have to set it after this call.
    lastOpenedPane_ = 0;
}

void LayoutGroups::enterScreen()
{
    beginTransition(Grid);
    fromMode_ = Hidden;
    layoutGroupsOffscreen(from_);
    layoutGroupGrid(to_);
    // live_ must hold the icons of both ends before the first blend, because interpolate pairs
    // them by name.
    copyState(live_, from_);
}

void LayoutGroups::openFirstFromGrid(const std::string& group)
{
    beginTransition(FirstOpen);
    layoutGroupGrid(from_);
    // Added after layoutGroupGrid, which clears the panes. The pane has to be in from_ although it
    // is invisible there: live_ is copied from from_, and interpolate moves the pictures that
    // live_ holds.
    from_.first.setGroup(group);
    buildHiddenPane(from_.first, true);
    firstPaneState(to_, group);
    to_.first.header().setShowHalo(true);
    copyState(live_, from_);
}

void LayoutGroups::openSecondFromGrid(const std::string& group)
{
    beginTransition(SecondOpen);
    layoutGroupGrid(from_);
    from_.second.setGroup(group);
    buildHiddenPane(from_.second, false);
    secondPaneState(to_, group);
    to_.second.header().setShowHalo(true);
    copyState(live_, from_);
}

void LayoutGroups::openSecondBeside(const std::string& group)
{
    const std::string a = live_.first.getGroup();
    beginTransition(BothOpen);
    // The first pane stays where it is while the opened group's icon flies from its column at the
    // right onto the second header's place. The header itself is at alpha 0 at both ends, and
    // finishTransition shows it when it drops the icons.
    firstPaneState(from_, a);
    from_.second.setGroup(group);
    buildHiddenPane(from_.second, false);
    to_.first.setGroup(a);
    to_.second.setGroup(group);
    bothPanesState(to_, false);
    to_.second.header().setAlpha(0.0f);
    to_.second.header().setShowHalo(true);
    copyState(live_, from_);
    lastOpenedPane_ = 2;
}

void LayoutGroups::openFirstBeside(const std::string& group)
{
    const std::string b = live_.second.getGroup();
    beginTransition(BothOpen);
    // The mirror of openSecondBeside: the columns stand at the left, and passing true to
    // bothPanesState makes the opened group's icon land on the first header.
    secondPaneState(from_, b);
    from_.first.setGroup(group);
    buildHiddenPane(from_.first, true);
    to_.first.setGroup(group);
    to_.second.setGroup(b);
    bothPanesState(to_, true);
    to_.first.header().setAlpha(0.0f);
    to_.first.header().setShowHalo(true);
    copyState(live_, from_);
    lastOpenedPane_ = 1;
}

void LayoutGroups::closeSecondOfTwo()
{
    const std::string a = live_.first.getGroup();
    const std::string b = live_.second.getGroup();
    beginTransition(FirstOpen);
    from_.first.setGroup(a);
    from_.second.setGroup(b);
    bothPanesState(from_, false);
    // The icon lying on this header takes its place and flies back to its column.
    from_.second.header().setAlpha(0.0f);
    firstPaneState(to_, a);
    // firstPaneState has cleared the second pane of to_, so the closing pane is put back and then
    // hidden. Without its pictures in to_, interpolate would have nothing to shrink the shown ones
    // towards.
    to_.second.copyFrom(from_.second);
    buildHiddenPane(to_.second, false);
    // Done before live_ is rebuilt, while the selection's index still belongs to the shown
    // pictures. A selection in the first pane is kept.
    clearSelectionIn(&live_.second);
    copyState(live_, from_);
}

void LayoutGroups::closeFirstOfTwo()
{
    const std::string a = live_.first.getGroup();
    const std::string b = live_.second.getGroup();
    beginTransition(SecondOpen);
    from_.first.setGroup(a);
    from_.second.setGroup(b);
    // With true the columns stand at the left, where secondPaneState puts them in to_ as well, and
    // the first group's icon starts on the closing header.
    bothPanesState(from_, true);
    from_.first.header().setAlpha(0.0f);
    secondPaneState(to_, b);
    to_.first.copyFrom(from_.first);
    buildHiddenPane(to_.first, true);
    clearSelectionIn(&live_.first);
    copyState(live_, from_);
}

void LayoutGroups::closeFirst()
{
    const std::string a = live_.first.getGroup();
    beginTransition(Grid);
    firstPaneState(from_, a);
    layoutGroupGrid(to_);
    to_.first.copyFrom(from_.first);
    buildHiddenPane(to_.first, true);
    clearSelectionIn(&live_.first);
    copyState(live_, from_);
}

void LayoutGroups::closeSecond()
{
    const std::string b = live_.second.getGroup();
    beginTransition(Grid);
    secondPaneState(from_, b);
    layoutGroupGrid(to_);
    to_.second.copyFrom(from_.second);
    buildHiddenPane(to_.second, false);
    clearSelectionIn(&live_.second);
    copyState(live_, from_);
}

void LayoutGroups::closeBoth()
{
    const std::string a = live_.first.getGroup();
    const std::string b = live_.second.getGroup();
    beginTransition(Grid);
    from_.first.setGroup(a);
    from_.second.setGroup(b);
    // The first group's icon starts on its header; the others start transparent in the left
    // columns and fade in on their way to the grid.
    bothPanesState(from_, true);
    layoutGroupGrid(to_);
    to_.second.copyFrom(from_.second);
    buildHiddenPane(to_.second, false);
    to_.first.copyFrom(from_.first);
    buildHiddenPane(to_.first, true);
    clearSelection();
    copyState(live_, from_);
}

void LayoutGroups::leaveScreen()
{
    beginTransition(Hidden);
    layoutGroupGrid(from_);
    // The layout is not changed here: when this transition ends in Hidden, finishTransition sends
    // the "layout" command with "back".
    layoutGroupsOffscreen(to_);
}

// A linear blend of frame, scale and alpha: x from 100 to 300 at t = 0.25 gives 150. Rotation is
// left out, so a selected picture goes on wobbling while its pane moves.
void LayoutGroups::interpolateWidget(Widget& widget, const Widget& from, const Widget& to, float t)
{
    ofRectangle a = from.getFrame();
    ofRectangle b = to.getFrame();
    widget.setFrame(ofRectangle(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
                                a.height + (b.height - a.height) * t));
    widget.setScale(from.getScaleX() + (to.getScaleX() - from.getScaleX()) * t);
    widget.setAlpha(from.getAlpha() + (to.getAlpha() - from.getAlpha()) * t);
}

void LayoutGroups::interpolate()
{
    double span = transitionEnd_ - transitionStart_;
    // The share of the transition that has passed, clamped so that a late frame does not overshoot
    // the target; a span of zero counts as finished.
    float t = span > 0.0 ? static_cast<float>(std::clamp((clock_ - transitionStart_) / span, 0.0, 1.0)) : 1.0f;
    for (auto& [name, icon] : live_.icons) {
        // Icons are paired by name, and one that is missing at either end stays where it is.
        auto from = from_.icons.find(name);
        auto to = to_.icons.find(name);
        if (from != from_.icons.end() && to != to_.icons.end())
            interpolateWidget(*icon, *from->second, *to->second, t);
    }
    auto panes = [&](ElementPane& live, const ElementPane& from, const ElementPane& to) {
        if (live.isEmpty())
            return;
        interpolateWidget(live.header(), from.header(), to.header(), t);
        // Pictures are paired by index, and the shortest list sets the limit so that no index runs
        // past an end.
        size_t n = std::min({live.entries().size(), from.entries().size(), to.entries().size()});
        for (size_t k = 0; k < n; ++k) {
            if (live.entries()[k].picture && from.entries()[k].picture && to.entries()[k].picture)
                interpolateWidget(*live.entries()[k].picture, *from.entries()[k].picture, *to.entries()[k].picture,
                                  t);
        }
    };
    panes(live_.first, from_.first, to_.first);
    panes(live_.second, from_.second, to_.second);
}

void LayoutGroups::finishTransition()
{
    sendNamedEvent("event_group_layout_changed", EventValue(static_cast<Layout*>(this)));
    transitionStart_ = 0.0;
    transitionEnd_ = 0.0;
    mode_ = toMode_;
    // The drag and hover point into the live panes about to be rebuilt.
    dragPane_ = nullptr;
    hoverPane_ = nullptr;
    // A picture's index may change when the pane is replaced, so the selection is carried over by
    // name and dropped if the element is gone. The pane pointer itself stays valid: it points to a
    // member of live_ whose contents are exchanged.
    std::string selectedName = selection_.pane != nullptr ? selection_.name : std::string();
    bool selectedFirst = selection_.pane == &live_.first;
    copyState(live_, to_);
    if (!selectedName.empty()) {
        ElementPane& pane = selectedFirst ? live_.first : live_.second;
        selection_.index = pane.indexOf(selectedName);
        if (selection_.index < 0)
            selection_ = Selection();
    }
    switch (mode_) {
    case Hidden:
        clearState(live_);
        selection_ = Selection();
        CommandDispatcher::instance().dispatch(Command("layout", {"back"}, ""));
        break;
    case Grid:
        live_.first.clear();
        live_.second.clear();
        selection_ = Selection();
        break;
    case FirstOpen:
        live_.second.clear();
        if (selection_.pane == &live_.second)
            selection_ = Selection();
        break;
    case SecondOpen:
        live_.first.clear();
        if (selection_.pane == &live_.first)
            selection_ = Selection();
        break;
    case BothOpen:
        // With both panes open the icons served the flight alone. They go now, and the real header
        // appears where the flying icon has landed.
        for (auto& [name, icon] : live_.icons)
            icon->didDisappear();
        live_.icons.clear();
        live_.first.header().setAlpha(1.0f);
        live_.second.header().setAlpha(1.0f);
        break;
    default:
        break;
    }
    // A wanted pair of groups is worked off one transition at a time, each end of a transition
    // starting the next step. The reaction or selection below waits until the pair is reached and
    // cleared.
    if (!pendingFirstGroup_.empty() || !pendingSecondGroup_.empty())
        advancePendingGroups();
    if (pendingFirstGroup_.empty() && pendingSecondGroup_.empty()) {
        if (!pendingReactionFirst_.empty() && !pendingReactionSecond_.empty() && mode_ == BothOpen) {
            // Either element may stand in either pane, so the first is looked up and the second is
            // sought in the other pane. The names are cleared before the attempt, so that a later
            // transition does not repeat it.
            ElementPane* firstPane =
                live_.first.indexOf(pendingReactionFirst_) >= 0 ? &live_.first : &live_.second;
            ElementPane* secondPane = firstPane == &live_.first ? &live_.second : &live_.first;
            int i = firstPane->indexOf(pendingReactionFirst_);
            int j = secondPane->indexOf(pendingReactionSecond_);
            pendingReactionFirst_.clear();
            pendingReactionSecond_.clear();
            tryReaction(firstPane, i, secondPane, j);
        } else if (!pendingSelection_.empty()) {
            // An element that neither pane holds stays pending, and the end of a later transition
            // can still select it.
            ElementPane* pane = live_.first.indexOf(pendingSelection_) >= 0    ? &live_.first
                                : live_.second.indexOf(pendingSelection_) >= 0 ? &live_.second
                                                                               : nullptr;
            if (pane != nullptr) {
                int index = pane->indexOf(pendingSelection_);
                pendingSelection_.clear();
                toggleSelection(pane, index);
            }
        }
    }
    updatePauseBack();
}

void LayoutGroups::advancePendingGroups()
{
    // f and s are the wanted groups, a and b the open ones; a wanted group may stand on either
    // side. A call takes one step. With C open on the left and A, B wanted, the steps are
    // closeFirst, openFirstFromGrid(A) and openSecondBeside(B), after which a == f and s == b end
    // the chain.
    const std::string f = pendingFirstGroup_;
    const std::string s = pendingSecondGroup_;
    const std::string a = live_.first.getGroup();
    const std::string b = live_.second.getGroup();
    auto done = [this] {
        pendingFirstGroup_.clear();
        pendingSecondGroup_.clear();
    };
    switch (mode_) {
    case Grid:
        openFirstFromGrid(f);
        break;
    case FirstOpen:
        if (a == f) {
            // An empty second name means that one open pane is enough.
            if (s.empty())
                done();
            else
                openSecondBeside(s);
        } else if (a == s) {
            openSecondBeside(f);
        } else {
            closeFirst();
        }
        break;
    case SecondOpen:
        if (b == f) {
            if (s.empty())
                done();
            else
                openFirstBeside(s);
        } else if (b == s) {
            openFirstBeside(f);
        } else {
            closeSecond();
        }
        break;
    case BothOpen:
        if (a == f) {
            if (s == b)
                done();
            else
                closeSecondOfTwo();
        } else if (a == s) {
            if (f == b)
                done();
            else
                closeSecondOfTwo();
        } else {
            // The first pane holds neither wanted group, so it is closed; the SecondOpen case then
            // deals with the other pane.
            closeFirstOfTwo();
        }
        break;
    default:
        break;
    }
}

void LayoutGroups::clearSelectionIn(const ElementPane* pane)
{
    if (selection_.pane == pane)
        clearSelection();
}

void LayoutGroups::clearSelection()
{
    if (selection_.pane != nullptr) {
        // The wobble leaves the picture at the angle of the last frame, so it is set upright
        // before the selection is forgotten.
        if (ElementImage* picture = selection_.pane->pictureAt(selection_.index))
            picture->setRotation(Angle());
    }
    selection_ = Selection();
}

void LayoutGroups::openGroup(const std::string& group, bool leftHalf)
{
    userInteraction(this);
    if (Game* game = currentGame())
        game->NewElementMng::remove(group);
    // leftHalf counts in the grid alone; with one pane open the new group takes the free side. In
    // the other modes nothing opens, though the sound below still plays.
    switch (mode_) {
    case Grid:
        if (leftHalf)
            openFirstFromGrid(group);
        else
            openSecondFromGrid(group);
        break;
    case FirstOpen:
        openSecondBeside(group);
        break;
    case SecondOpen:
        openFirstBeside(group);
        break;
    default:
        break;
    }
    ScreenServices::playSound("group_open");
}

void LayoutGroups::closeFirstPaneTapped()
{
    userInteraction(this);
    if (mode_ == FirstOpen)
        closeFirst();
    else if (mode_ == BothOpen)
        closeFirstOfTwo();
    ScreenServices::playSound("group_close");
}

void LayoutGroups::closeSecondPaneTapped()
{
    userInteraction(this);
    if (mode_ == SecondOpen)
        closeSecond();
    else if (mode_ == BothOpen)
        closeSecondOfTwo();
    ScreenServices::playSound("group_close");
}

// ---------------------------------------------------------------- touches

std::string LayoutGroups::iconAt(const ofPoint& point) const
{
    for (const auto& [name, icon] : live_.icons) {
        if (strictlyInside(icon->getFrame(), point))
            return name;
    }
    return std::string();
}

bool LayoutGroups::touchDown(const ofPoint& point)
{
    // live_ is being moved and will be rebuilt when the transition ends, so no drag may begin in
    // it.
    if (transitionEnd_ > 0.0)
        return false;
    if (Layout::touchDown(point))
        return true;
    if (isInsideHintDialog(point))
        return false;
    // A drag is already running, and a further touch must not replace its copy.
    if (dragPane_ != nullptr)
        return false;
    touchedGroup_ = iconAt(point);
    // An icon lying over an element wins: the touch is taken but no drag starts, and touchUp opens
    // the group. An element that is not ready gets a ghost offer and leaves the touch untaken.
    for (ElementPane* pane : {&live_.first, &live_.second}) {
        if (pane->isEmpty())
            continue;
        int index = pane->elementAt(point);
        if (index < 0)
            continue;
        if (!isReady(pane->nameAt(index))) {
            offerGhostElement(pane->nameAt(index));
            return false;
        }
        if (touchedGroup_.empty())
            startDrag(pane, index, point);
        return true;
    }
    return !touchedGroup_.empty() || strictlyInside(live_.first.header().getFrame(), point) ||
           strictlyInside(live_.second.header().getFrame(), point);
}

bool LayoutGroups::startDrag(ElementPane* pane, int index, const ofPoint& point)
{
    ElementImage* picture = pane->pictureAt(index);
    if (picture == nullptr)
        return false;
    dragPane_ = pane;
    dragIndex_ = index;
    // The drag moves a copy; the original stays in its pane, where drawPane fades it.
    dragCopy_ = ElementPane::clonePicture(*picture);
    dragCopy_->setRotation(Angle());
    dragCopy_->setScale(1.2f);
    ofPoint position = picture->getPosition();
    // Keeps the finger on the same spot of the picture: grabbed at (110, 215) with the picture at
    // (100, 200), the offset is (10, 15), and a move to (50, 60) puts the copy at (40, 45).
    dragOffset_ = ofPoint(point.x - position.x, point.y - position.y);
    userInteraction(this);
    sendNamedEvent("event_element_down", EventValue(static_cast<Layout*>(this)), EventValue(dragCopy_.get()));
    return true;
}

void LayoutGroups::updateHover()
{
    hoverPane_ = nullptr;
    hoverIndex_ = -1;
    if (!dragCopy_)
        return;
    // The copy's centre decides, not the finger, and handleDrop does the same, so the enlarged
    // picture is the one a drop would hit. The dragged picture can be found here too, but drawPane
    // tests for the drag first and does not enlarge it.
    ofPoint centre = centreOf(dragCopy_->getFrame());
    for (ElementPane* pane : {&live_.first, &live_.second}) {
        int index = pane->isEmpty() ? -1 : pane->elementAt(centre);
        if (index >= 0) {
            hoverPane_ = pane;
            hoverIndex_ = index;
            return;
        }
    }
}

void LayoutGroups::touchMoved(const ofPoint& point)
{
    if (transitionEnd_ > 0.0)
        return;
    Layout::touchMoved(point);
    // Moves inside the hint menu are ignored; a move outside closes it and then goes on to the
    // drag.
    if (isHintDialogShown()) {
        if (isInsideHintDialog(point))
            return;
        hideHintDialog();
    }
    if (dragPane_ != nullptr && dragCopy_) {
        dragCopy_->setPosition(point.x - dragOffset_.x, point.y - dragOffset_.y);
        updateHover();
        sendNamedEvent("event_element_drag", EventValue(static_cast<Layout*>(this)), EventValue(dragCopy_.get()));
        return;
    }
    touchedGroup_ = iconAt(point);
}

void LayoutGroups::touchUp(const ofPoint& point)
{
    if (transitionEnd_ > 0.0)
        return;
    touchedGroup_.clear();
    // Read before Layout::touchUp, which may let go of the child or close the dialog. A touch that
    // belonged to them must not also open a group or drop an element beneath.
    Widget* captured = getCapturedChild();
    bool dialog = getTopDialog() != nullptr;
    const bool menuShown = isHintDialogShown();
    const bool insideMenu = isInsideHintDialog(point);
    Layout::touchUp(point);
    if (menuShown) {
        hideHintDialog();
        if (insideMenu)
            return;
    }
    if (captured != nullptr || dialog)
        return;
    if (dragPane_ != nullptr) {
        sendNamedEvent("event_group_layout_changed", EventValue(static_cast<Layout*>(this)));
        if (dragCopy_) {
            // The release point may differ from the last move, so the copy is placed once more
            // before handleDrop takes its centre.
            dragCopy_->setPosition(point.x - dragOffset_.x, point.y - dragOffset_.y);
            updateHover();
        }
        // handleDrop reads dragPane_, so that is cleared afterwards. The copy is kept, because the
        // event below still carries it.
        handleDrop();
        sendNamedEvent("event_element_up", EventValue(static_cast<Layout*>(this)), EventValue(dragCopy_.get()));
        dragPane_ = nullptr;
        hoverPane_ = nullptr;
        hoverIndex_ = -1;
        return;
    }
    std::string icon = iconAt(point);
    if (!icon.empty()) {
        // In the grid the tapped half of the field picks the pane's side: with the field at x 20
        // and 400 wide, 219 counts as left and 220 as right.
        openGroup(icon, point.x - fieldRect_.x < 0.5f * fieldRect_.width);
    } else if (!live_.first.isEmpty() && strictlyInside(live_.first.header().getFrame(), point)) {
        closeFirstPaneTapped();
    } else if (!live_.second.isEmpty() && strictlyInside(live_.second.header().getFrame(), point)) {
        closeSecondPaneTapped();
    }
}

void LayoutGroups::touchCancelled(const ofPoint& point)
{
    touchedGroup_.clear();
    Layout::touchCancelled(point);
    // A cancelled drag skips handleDrop and so causes neither a reaction nor a selection.
    if (transitionEnd_ <= 0.0 && dragPane_ != nullptr) {
        dragPane_ = nullptr;
        hoverPane_ = nullptr;
        hoverIndex_ = -1;
    }
}

void LayoutGroups::handleDrop()
{
    if (!dragCopy_)
        return;
    ElementPane* dragPane = dragPane_;
    int dragIndex = dragIndex_;
    ofPoint centre = centreOf(dragCopy_->getFrame());
    ElementPane* target = nullptr;
    int targetIndex = -1;
    for (ElementPane* pane : {&live_.first, &live_.second}) {
        int index = pane->isEmpty() ? -1 : pane->elementAt(centre);
        if (index >= 0) {
            target = pane;
            targetIndex = index;
            break;
        }
    }
    // A drop beside the pictures does nothing and keeps the selection.
    if (target == nullptr)
        return;
    // A picture dropped on itself is a tap: if another element is selected the two react,
    // otherwise the selection is toggled. A pair can thus be made with two taps or one drag.
    if (target == dragPane && targetIndex == dragIndex) {
        if (selection_.pane != nullptr && (selection_.pane != target || selection_.index != targetIndex)) {
            ElementPane* selectedPane = selection_.pane;
            int selectedIndex = selection_.index;
            tryReaction(target, targetIndex, selectedPane, selectedIndex);
            clearSelection();
        } else if (isReady(target->nameAt(targetIndex))) {
            toggleSelection(target, targetIndex);
        } else {
            offerGhostElement(target->nameAt(targetIndex));
        }
        return;
    }
    if (isReady(target->nameAt(targetIndex)))
        tryReaction(target, targetIndex, dragPane, dragIndex);
    else
        offerGhostElement(target->nameAt(targetIndex));
    clearSelection();
}

void LayoutGroups::onBack()
{
    if (transitionEnd_ > 0.0)
        return;
    // In the grid, back acts as a click on the pause button, after an open hint menu has been
    // closed. In other modes, or on a layout without that button, the base class handles it.
    JButton* pause = findChildAs<JButton>("pause", true);
    if (pause != nullptr && mode_ == Grid) {
        if (isHintDialogShown())
            toggleHintDialog();
        pause->performClick();
        return;
    }
    Layout::onBack();
}

// ---------------------------------------------------------------- reactions

void LayoutGroups::toggleSelection(ElementPane* pane, int index)
{
    userInteraction(this);
    // A second tap on the selected picture, or a call without a pane, just clears the selection.
    // In the other branch the old selection is cleared first, so that its picture does not stay
    // turned.
    if (pane == nullptr || (pane == selection_.pane && index == selection_.index)) {
        clearSelection();
    } else {
        clearSelection();
        selection_.pane = pane;
        selection_.index = index;
        // Kept beside the index, because finishTransition finds the element again by name once the
        // pane has been rebuilt.
        selection_.name = pane->nameAt(index);
        if (ElementImage* picture = pane->pictureAt(index))
            picture->setRotation(Angle());
    }
    ScreenServices::playSound("element_click");
}

void LayoutGroups::tryReaction(ElementPane* firstPane, int firstIndex, ElementPane* secondPane, int secondIndex)
{
    shakes_.clear();
    if (firstPane == nullptr || secondPane == nullptr)
        return;

    // Ties the attempt to this screen: a failure reaches reactionFailed with the panes and indices
    // it was started with. The object lives on this stack frame and is there for the length of
    // run().
    struct PortraitHooks final : ReactionAttempt::Hooks {
        PortraitHooks(LayoutGroups& screen, ElementPane* a, int i, ElementPane* b, int j)
            : screen(screen), firstPane(a), firstIndex(i), secondPane(b), secondIndex(j)
        {
        }
        void showFailure() override { screen.reactionFailed(firstPane, firstIndex, secondPane, secondIndex); }
        int countGroups() const override { return screen.countGroups(); }

        LayoutGroups& screen;
        ElementPane* firstPane;
        int firstIndex;
        ElementPane* secondPane;
        int secondIndex;
    };
    // Frames are passed in screen coordinates; an index without a picture gives a default
    // rectangle.
    auto element = [this](ElementPane* pane, int index) {
        ElementImage* picture = pane->pictureAt(index);
        return ReactionAttempt::Element{pane->nameAt(index),
                                        picture != nullptr ? toScreen(picture->getFrame()) : ofRectangle()};
    };
    PortraitHooks hooks(*this, firstPane, firstIndex, secondPane, secondIndex);
    ReactionAttempt(hooks, EventValue(static_cast<Layout*>(this)))
        .run(element(firstPane, firstIndex), element(secondPane, secondIndex));
}

void LayoutGroups::makeHintReaction()
{
    LogicReactionInfo reaction;
    if (!ReactionAttempt::takeHintReaction(reaction))
        return;
    // The hinted pair, made as a drop of one on the other would make it.
    auto source = reaction.getSources().begin();
    std::string first = *source;
    // A reaction listed with a single source is that element with itself: the source water is
    // tried as water with water.
    std::string second = reaction.getSources().size() > 1 ? *++source : first;
    // showFailure is not overridden here, since no pair of pictures was chosen that reactionFailed
    // could shake.
    struct HintHooks final : ReactionAttempt::Hooks {
        explicit HintHooks(LayoutGroups& screen) : screen(screen) {}
        int countGroups() const override { return screen.countGroups(); }
        LayoutGroups& screen;
    };
    HintHooks hooks(*this);
    ReactionAttempt(hooks, EventValue(static_cast<Layout*>(this)))
        .run(ReactionAttempt::Element{first, ofRectangle()}, ReactionAttempt::Element{second, ofRectangle()});
}

void LayoutGroups::reactionFailed(ElementPane* firstPane, int firstIndex, ElementPane* secondPane, int secondIndex)
{
    // The phase is a random part of a full turn, so the two pictures swing out of step. An index
    // without a picture is skipped, and a picture given twice gets one entry.
    for (auto [pane, index] : {std::pair{firstPane, firstIndex}, std::pair{secondPane, secondIndex}}) {
        if (ElementImage* picture = pane->pictureAt(index))
            shakes_[picture] = Shake{0.0f, ofRandom(0.0f, 2.0f * kPi)};
    }
    shakeClock_ = 0.0;
}

// ---------------------------------------------------------------- commands and events

bool LayoutGroups::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    if (cmd == "initialize") {
        makeHintReaction();
        return true;
    }
    // Returns to the grid from one or two open panes; with none open the command is reported as
    // not handled.
    if (cmd == "2groups") {
        if (mode_ == BothOpen)
            closeBoth();
        else if (mode_ == SecondOpen)
            closeSecond();
        else if (mode_ == FirstOpen)
            closeFirst();
        else
            return false;
        return true;
    }
    if (cmd == "show_hints") {
        toggleHintDialog();
        return true;
    }
    // Starts the animation out and reports the command as not handled; the "layout" command
    // follows when finishTransition reaches Hidden.
    if (cmd == "back") {
        leaveScreen();
        return false;
    }
    if (cmd == "location") {
        if (GameFlow* flow = ScreenServices::gameFlow())
            flow->queueNextLocation();
        return true;
    }
    return false;
}

bool LayoutGroups::onEvent(const Event& event)
{
    const std::string& name = event.name;
    if (name == "e_open_group") {
        // Expects a group name and a side, such as "fire" and "left". Shorter lists and other
        // sides open nothing, yet the event is still reported as handled.
        const std::vector<std::string>* list = event.data.list();
        if (list != nullptr && list->size() >= 2) {
            if ((*list)[1] == "left")
                openFirstFromGrid((*list)[0]);
            else if ((*list)[1] == "right")
                openSecondFromGrid((*list)[0]);
        }
        return true;
    }
    if (name == "e_next_episode_after")
        mode_ = Hidden;
    if (name == HintDialog::kEventKill)
        hideHintDialog();
    return false;
}

// Looks among the icons alone, so once both panes are open, with the icon map empty, the result is
// null.
GroupImage* LayoutGroups::findGroupWidget(const std::string& group) const
{
    if (group.empty())
        return nullptr;
    auto found = live_.icons.find(group);
    return found != live_.icons.end() ? found->second.get() : nullptr;
}

bool LayoutGroups::isElementSelected(const std::string& name) const
{
    return selection_.pane != nullptr && selection_.name == name;
}

ofRectangle LayoutGroups::toScreen(const ofRectangle& frame) const
{
    // Icon and picture frames are in the drawer's coordinates, so its world matrix takes them to
    // the screen. Without a drawer, as after didDisappear, the frame comes back unchanged.
    Widget* drawer = const_cast<LayoutGroups*>(this)->findChild("groupsdrawer", true);
    if (drawer == nullptr)
        return frame;
    Transform world = drawer->getWorldMatrix();
    ofPoint a = world.applyToPoint(ofPoint(frame.x, frame.y));
    ofPoint b = world.applyToPoint(ofPoint(frame.x + frame.width, frame.y + frame.height));
    return ofRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
}

void LayoutGroups::dumpState(std::string& out) const
{
    // The dump reads live_, so during a transition it gives the blended frames together with the
    // mode being left. "-" stands for no selection.
    std::string selected = selection_.pane != nullptr ? selection_.name : std::string("-");
    out += fmt::format("groups mode={} transition={} selected={}\n", mode_, transitionEnd_ > 0.0 ? 1 : 0, selected);
    for (const auto& [name, icon] : live_.icons)
        out += "  icon group=" + name + " screen=" + dumpRect(toScreen(icon->getFrame())) +
               " alpha=" + dumpNumber(icon->getAlpha()) + "\n";
    for (const auto& [label, pane] : {std::pair{"first", &live_.first}, std::pair{"second", &live_.second}}) {
        if (pane->isEmpty())
            continue;
        out += std::string("  pane ") + label + " group=" + pane->getGroup() +
               " header=" + dumpRect(toScreen(pane->header().getFrame())) + "\n";
        for (const ElementPane::Entry& entry : pane->entries()) {
            if (!entry.picture)
                continue;
            out += "    element name=" + entry.name + " screen=" + dumpRect(toScreen(entry.picture->getFrame())) +
                   " alpha=" + dumpNumber(entry.picture->getAlpha());
            ofRectangle caption;
            if (entry.picture->getCaptionBlock(caption))
                out += " caption=" + dumpRect(caption) + entry.picture->describeCaptionLines();
            out += "\n";
        }
    }
    if (dragPane_ != nullptr && dragCopy_)
        out += "  drag element=" + dragCopy_->getElementName() + " screen=" + dumpRect(toScreen(dragCopy_->getFrame())) +
               "\n";
}
