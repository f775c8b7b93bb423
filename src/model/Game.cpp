/*
 * Holds the player's progress in one package: opened elements and groups, made reactions, ghosts
 * and flags. init builds the elements from an episode, and load then fills in the progress from a
 * save, a reset or the start elements. react is the main path: it records the reaction, opens the
 * results through openElement, sends events and saves. Lookups go through views that are filtered
 * by the kids-safe flag and built on first use; openElement keeps them current, and clearViews
 * drops them when the flag or the elements change.
 */
#include "model/Game.h"

#include "core/Config.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/KeyValueRecord.h"
#include "core/StringUtils.h"
#include "model/GameClock.h"
#include "model/GameFlow.h"
#include "model/LogicCondition.h"
#include "model/LogicEpisode.h"
#include "model/ModelServices.h"
#include "resources/AlphabetOrder.h"

#include <algorithm>
#include <cmath>

namespace game_detail {

const std::string kGroupOpenedEvent = "e_group_opened";
const std::string kGameUnlockedEvent = "e_game_unlocked";

// Returned by reference when no reaction matches, so it has to live as long as the program.
const ReactionResult kNoResult;

// Fills `out` with the entries of `opened` whose names are keys of `available`.
template <typename Map, typename Available>
void keepAvailable(Map& out, const Map& opened, const Available& available)
{
    out.clear();
    for (const auto& entry : opened)
        if (available.find(entry.first) != available.end())
            out.emplace_hint(out.end(), entry);
}

GameFlow* gameFlow()
{
    ModelServices* services = ModelServices::instance();
    return services != nullptr ? services->getGameFlow() : nullptr;
}

} // namespace game_detail

// ---------------------------------------------------------------- the package

Game::Game() = default;

Game::~Game() = default;

void Game::init(LogicEpisode* episode)
{
    episode_ = episode;
    // The views and opened maps hold plain pointers to the elements and to the old episode's
    // groups, so they are emptied before elements_ destroys its objects.
    clearViews();
    openedElements_.clear();
    openedGroups_.clear();
    elements_.clear();
    if (episode_ == nullptr)
        return;
    for (const auto& [name, record] : episode_->getElementList().getMap())
        elements_.emplace(name, std::make_unique<ElementInfo>(record));
}

const std::string& Game::getGameType() const
{
    return episode_ != nullptr ? episode_->getGameType() : emptyString;
}

bool Game::isMainGame() const
{
    return getGameType() == GameTypes::kMain;
}

Game::ElementInfo* Game::findElement(const std::string& name) const
{
    auto found = elements_.find(name);
    return found != elements_.end() ? found->second.get() : nullptr;
}

// ---------------------------------------------------------------- views

void Game::clearViews()
{
    // All six views go together with their flags, because they are built from one another. A
    // reference handed out earlier now shows an empty map, which is why loops that send events run
    // over a copy.
    availableElements_.clear();
    openedAvailableElements_.clear();
    availableGroups_.clear();
    openedAvailableGroups_.clear();
    elementsByGroup_.clear();
    availableReactions_.clear();
    availableElementsBuilt_ = false;
    openedAvailableElementsBuilt_ = false;
    availableGroupsBuilt_ = false;
    openedAvailableGroupsBuilt_ = false;
    elementsByGroupBuilt_ = false;
    availableReactionsBuilt_ = false;
}

const Game::ElementMap& Game::getAvailableElements()
{
    if (!availableElementsBuilt_) {
        availableElements_.clear();
        // Adult elements are left out only in kids-safe mode. The views of opened elements, groups
        // and reactions all inherit this filter.
        for (const auto& [name, element] : elements_)
            if (!kidsSafe_ || !element->isAdult())
                availableElements_.emplace_hint(availableElements_.end(), name, element.get());
        availableElementsBuilt_ = true;
    }
    return availableElements_;
}

bool Game::isAvailableElement(const std::string& name)
{
    const ElementMap& available = getAvailableElements();
    return available.find(name) != available.end();
}

const Game::ElementMap& Game::getOpenedAvailableElements()
{
    if (!openedAvailableElementsBuilt_) {
        game_detail::keepAvailable(openedAvailableElements_, openedElements_, getAvailableElements());
        openedAvailableElementsBuilt_ = true;
    }
    return openedAvailableElements_;
}

const Game::GroupMap& Game::getAvailableGroups()
{
    if (!availableGroupsBuilt_) {
        availableGroups_.clear();
        if (episode_ != nullptr) {
            const LogicElementList::GroupMap& groups = episode_->getElementList().getGroups();
            if (!kidsSafe_) {
                for (const auto& [name, group] : groups)
                    availableGroups_.emplace_hint(availableGroups_.end(), name, &group);
            } else {
                // In kids-safe mode a group is available only through one of its available
                // elements, so a group with nothing but adult elements disappears. Several
                // elements may name the same group; emplace keeps the first entry.
                for (const auto& [name, element] : getAvailableElements()) {
                    auto group = groups.find(element->getGroup());
                    if (group != groups.end())
                        availableGroups_.emplace(group->first, &group->second);
                }
            }
        }
        availableGroupsBuilt_ = true;
    }
    return availableGroups_;
}

const Game::GroupMap& Game::getOpenedAvailableGroups()
{
    if (!openedAvailableGroupsBuilt_) {
        game_detail::keepAvailable(openedAvailableGroups_, openedGroups_, getAvailableGroups());
        openedAvailableGroupsBuilt_ = true;
    }
    return openedAvailableGroups_;
}

const Game::ElementsByGroup& Game::getElementsByGroup()
{
    if (!elementsByGroupBuilt_) {
        elementsByGroup_.clear();
        // A group gets a key here only when at least one of its available elements is opened;
        // elementsOfGroup relies on that.
        for (const auto& [name, element] : getOpenedAvailableElements())
            elementsByGroup_[element->getGroup()].emplace(name, element);
        elementsByGroupBuilt_ = true;
    }
    return elementsByGroup_;
}

const Game::ReactionSet& Game::getAvailableReactions()
{
    if (!availableReactionsBuilt_) {
        availableReactions_.clear();
        if (episode_ != nullptr) {
            const ElementMap& available = getAvailableElements();
            auto allAvailable = [&available](const ReactionInfoBase& names) {
                for (const std::string& name : names)
                    if (available.find(name) == available.end())
                        return false;
                return true;
            };
            // One unavailable name among the sources or the results hides the whole reaction, so a
            // kids-safe player cannot make it at all.
            for (const LogicReactionInfo& reaction : episode_->getReactionList().getReactionSet())
                if (allAvailable(reaction.getSources()) && allAvailable(reaction.getResults()))
                    availableReactions_.emplace_hint(availableReactions_.end(), reaction);
        }
        availableReactionsBuilt_ = true;
    }
    return availableReactions_;
}

// ---------------------------------------------------------------- reactions

const ReactionResult& Game::findReactionResult(const ReactionSource& sources)
{
    // The search uses the sources alone. The answer refers into the view and must not be kept
    // across a call that clears it; unknown sources give the shared empty result, never null.
    const ReactionSet& reactions = getAvailableReactions();
    auto found = reactions.find(sources);
    return found != reactions.end() ? found->getResults() : game_detail::kNoResult;
}

// Adds an element to the opened ones and to the views, together with its group, and sends events
// only for what is available. An unknown name does nothing. The ghost stamp counts only at the
// first opening; for an element already opened, countAgain decides whether its count rises by one.
void Game::openElement(const std::string& name, int64_t ghostStamp, bool countAgain)
{
    ElementInfo* element = findElement(name);
    if (element == nullptr)
        return;

    if (openedElements_.find(name) == openedElements_.end()) {
        // A count that is already there is kept: 0 becomes 1, while 5 stays 5.
        element->setCount(std::max<int64_t>(element->getCount(), 1));
        element->setGhostTime(ghostStamp);
        // The view is built before the element joins the opened ones, so it is
        // added here exactly once.
        getOpenedAvailableElements();
        openedElements_.emplace(name, element);
        if (isAvailableElement(name)) {
            openedAvailableElements_.emplace(name, element);
            sendNamedEvent(kEventElementOpened, EventValue(this), EventValue(element));
        }
    } else if (countAgain) {
        element->setCount(element->getCount() + 1);
    }

    // This part also runs for an element opened before. The emplace calls change nothing for
    // entries already present, so repeating them does no harm.
    if (episode_ != nullptr) {
        const LogicElementList::GroupMap& groups = episode_->getElementList().getGroups();
        auto group = groups.find(element->getGroup());
        if (group != groups.end()) {
            // Asked before the group joins openedGroups_, because building the view afterwards
            // would already include it. Thus the group event goes out when the group first becomes
            // opened, not with each further element.
            const GroupMap& openedAvailable = getOpenedAvailableGroups();
            bool wasOpenedAvailable = openedAvailable.find(group->first) != openedAvailable.end();
            openedGroups_.emplace(group->first, &group->second);
            const GroupMap& available = getAvailableGroups();
            bool availableGroup = available.find(group->first) != available.end();
            if (availableGroup)
                openedAvailableGroups_.emplace(group->first, &group->second);
            if (isAvailableElement(name)) {
                // The view is built first if needed and may then contain the element already, in
                // which case emplace leaves it as it is.
                getElementsByGroup();
                elementsByGroup_[group->first].emplace(name, element);
            }
            if (availableGroup && !wasOpenedAvailable)
                sendNamedEvent(game_detail::kGroupOpenedEvent, EventValue(this), EventValue(&group->second));
        }
    }

    // The element opened last wins, and opening a remembered one again counts too.
    if (element->isRemembered())
        rememberedElement_ = name;
}

void Game::react(const ReactionSource& sources)
{
    // Unknown sources and reactions without results end here, before anything is recorded, sent or
    // saved.
    const ReactionSet& reactions = getAvailableReactions();
    auto found = reactions.find(sources);
    if (found == reactions.end() || found->getResults().isEmpty())
        return;
    // A copy: listeners of the events below may empty the views.
    const LogicReactionInfo reaction = *found;

    addLastReaction(reaction);

    auto made = madeReactions_.find(reaction.getSources());
    // A first making enters the set with a use count of 1; a later one finds the same entry by its
    // sources and raises its count.
    if (made == madeReactions_.end()) {
        made = madeReactions_.emplace(reaction).first;
        // The use count is no part of the set's order.
        const_cast<ReactionInfo&>(*made).setUseCount(1);
    } else {
        const_cast<ReactionInfo&>(*made).increment();
    }
    ReactionInfo* record = const_cast<ReactionInfo*>(&*made);

    if (GameFlow* flow = game_detail::gameFlow())
        flow->onMainReactionMade(this, *record);

    // Worked out once, before the results are opened, so all of them share one stamp and do not
    // lengthen their own wait. With 12 elements counted the wait is 600 seconds, giving a stamp of
    // now + 600. Outside ghost mode the stamp is 0, which means ready at once.
    int64_t stamp = ghostMode_ ? GameClock::wallTime() + getGhostSeconds() : 0;
    for (const std::string& name : reaction.getResults()) {
        openElement(name, stamp, true);
        if (stamp != 0)
            ghostList_.emplace(stamp, name);
    }

    sendNamedEvent(kEventElementReaction, EventValue(this), EventValue(record));
    saveToFile();
    // The marks depend on which elements are opened, so they are refreshed after the results have
    // joined.
    updateElementMarks();
}

void Game::addLastReaction(const LogicReactionInfo& reaction)
{
    // Only a direct repetition is skipped, and it keeps its first time: making A, A, B, A leaves
    // A, B, A.
    if (lastReactions_.empty() || lastReactions_.back() != reaction) {
        lastReactions_.push_back(reaction);
        lastReactions_.back().setTime(GameClock::currentTime());
    }
    // The oldest entries leave at the front until the limit is met.
    while (lastReactions_.size() > kMaxLastReactions)
        lastReactions_.pop_front();
}

bool Game::canReact(const ReactionSource&, const ReactionResult&, int)
{
    return true;
}

bool Game::hasEnoughElements(const ReactionSource&)
{
    return true;
}

bool Game::hasEnoughLight()
{
    GameFlow* flow = game_detail::gameFlow();
    // Light is limited only while the flow's current game, which need not be this one, is a main
    // game; light type 3 lifts the limit altogether.
    if (flow == nullptr || flow->getLightType() == 3)
        return true;
    Game* current = flow->getCurrentGame();
    if (current == nullptr || current->getGameType() != GameTypes::kMain)
        return true;
    uint64_t increment = flow->getLightIncrement();
    // The divisor is at least 1, so an increment of 0 cannot divide by zero. The power must cover
    // one whole increment: with an increment of 5, a power of 4 gives 4 / 5 = 0 and is too little,
    // while 5 gives 1 and is enough.
    uint64_t divisor = increment >= 2 ? increment : 1;
    uint64_t power = flow->getLightPower();
    return power != 0 && power / divisor != 0;
}

void Game::elementsOfGroup(const std::string& group, bool openedOnly, std::vector<ElementInfo*>& out)
{
    out.clear();
    // A group without any opened available element yields an empty list, even when openedOnly is
    // false. Once one is opened, openedOnly = false lists the unopened ones as well.
    const ElementsByGroup& byGroup = getElementsByGroup();
    if (byGroup.find(group) == byGroup.end())
        return;
    for (const auto& [name, element] : getAvailableElements())
        if (element->getGroup() == group && (!openedOnly || element->getCount() != 0))
            out.push_back(element);
    // In the order of the names the player reads (the names themselves
    // without a localisation); equal ones keep the order of the names.
    const AlphabetOrder& order = AlphabetOrder::current();
    std::stable_sort(out.begin(), out.end(), [&order](const ElementInfo* a, const ElementInfo* b) {
        return compareLocalizedNames(order, a->getName(), b->getName());
    });
}

bool Game::isElementReady(const std::string& name)
{
    // Ready means opened, available and with no ghost stamp left.
    const ElementMap& opened = getOpenedAvailableElements();
    auto found = opened.find(name);
    return found != opened.end() && found->second->getGhostTime() == 0;
}

void Game::updateElementMarks()
{
    // Every opened element starts as final and without a pair, and the reactions below take that
    // back. If A + B is available and only A is opened, A is no longer final but has no pair; with
    // B opened too, both have one. Hidden reactions do not count, so the result depends on the
    // kids-safe flag.
    for (auto& [name, element] : openedElements_) {
        element->setFinal(true);
        element->setHasPair(false);
    }
    for (const LogicReactionInfo& reaction : getAvailableReactions()) {
        bool allOpened = true;
        for (const std::string& name : reaction.getSources()) {
            auto opened = openedElements_.find(name);
            if (opened != openedElements_.end())
                opened->second->setFinal(false);
            else
                allOpened = false;
        }
        if (!allOpened)
            continue;
        // allOpened guarantees that each find succeeds, so the iterator needs no check.
        for (const std::string& name : reaction.getSources())
            openedElements_.find(name)->second->setHasPair(true);
    }
}

// ---------------------------------------------------------------- ghosts

void Game::setGhostMode(bool on)
{
    Device* device = Device::instance();
    // A request to switch on is silently turned into off when there is no device or its edition is
    // not a light one.
    ghostMode_ = on && device != nullptr && GameFlow::isLightEdition(device->getGameType());
}

// The waiting time in seconds grows in steps that meet at the borders: 10 elements give 600 and 11
// give floor(2.2) * 300 = 600; 30 give 6 * 300 = 1800 and 31 give 0 * 1800 + 1800 = 1800; 200 give
// 23 * 1800 + 1800 = 43200, which stays the maximum.
int64_t Game::ghostSecondsFor(size_t n)
{
    // The quotients are narrowed to single precision before they are floored.
    if (n <= 10)
        return static_cast<int64_t>(60 * n);
    if (n <= 30)
        return static_cast<int64_t>(std::floor(static_cast<float>(static_cast<double>(n) / 5.0)) * 300.0f);
    if (n <= 200)
        return static_cast<int64_t>(
            std::floor(static_cast<float>(static_cast<double>(n - 30) * 23.0 / 170.0)) * 1800.0f + 1800.0f);
    return 43200;
}

int64_t Game::getGhostSeconds() const
{
    // The count comes from the flow, not from this package's own opened elements; without a flow
    // it is 0, and so is the wait.
    GameFlow* flow = game_detail::gameFlow();
    size_t opened = flow != nullptr ? flow->countMainChainElements(std::string(), true).first : 0;
    return ghostSecondsFor(opened);
}

void Game::setGhostTime(const std::string& name, int64_t stamp)
{
    // Only an opened element can carry a stamp; for any other name nothing changes and nothing is
    // saved.
    auto opened = openedElements_.find(name);
    if (opened == openedElements_.end())
        return;
    opened->second->setGhostTime(stamp);
    saveToFile();
}

void Game::update(JTime)
{
    Device* device = Device::instance();
    if (ghostList_.empty() || device == nullptr || device->getGameType() != Device::GAME_TYPE_PAID)
        return;
    // In the paid type no ghost waits: the whole list is released in one call, without comparing
    // the stamps with the clock.
    while (!ghostList_.empty()) {
        auto oldest = ghostList_.begin();
        // The name is copied because erase destroys the entry. Erasing before the event means a
        // listener no longer finds this ghost in the list.
        std::string name = oldest->second;
        ghostList_.erase(oldest);
        if (ElementInfo* element = findElement(name)) {
            element->setGhostTime(0);
            sendNamedEvent(kEventElementOpened, EventValue(this), EventValue(element));
        }
    }
    saveToFile();
}

// ---------------------------------------------------------------- flags

void Game::setKidsSafe(bool on)
{
    if (on == kidsSafe_)
        return;
    kidsSafe_ = on;
    // Every view depends on the flag, directly or through another view. The opened elements
    // themselves stay, so switching back shows them again.
    clearViews();
}

bool Game::isUnlocked() const
{
    return unlocked_ || (episode_ != nullptr && episode_->isUnlocked());
}

void Game::setUnlocked(bool unlocked)
{
    if (unlocked == unlocked_)
        return;
    unlocked_ = unlocked;
    if (unlocked_) {
        // A copy: a listener may empty the view.
        const ElementMap opened = getOpenedAvailableElements();
        // On unlocking, each element already opened and available is announced as opened; locking
        // sends only the event after this block.
        for (const auto& [name, element] : opened)
            sendNamedEvent(kEventElementOpened, EventValue(this), EventValue(element));
        if (!has("new"))
            set("new", "1");
    }
    sendNamedEvent(game_detail::kGameUnlockedEvent, EventValue(this));
    saveToFile();
}

void Game::setCompleted(bool completed)
{
    if (completed) {
        postCompletion();
        // Set before the events, so a listener that asks finds the package completed.
        completed_ = true;
        sendNamedEvent(kEventCheckAchievement, EventValue(this));
        sendNamedEvent(kEventGameComplete, EventValue(this), EventValue(this));
    } else {
        completed_ = false;
    }
    saveToFile();
}

void Game::postCompletion() const
{
    const std::string& kind = getGameType();
    const std::string word = kind == GameTypes::kMain ? "episode" : kind == "puzzle" ? "puzzle" : kind == "quest" ? "quest" : "";
    const std::string id = episode_ != nullptr ? episode_->getString("openGraphId") : std::string();
    // Package types other than main, puzzle and quest have no word, and an episode may lack an id;
    // in both cases nothing is posted.
    if (word.empty() || id.empty())
        return;
    if (ModelServices* services = ModelServices::instance())
        services->postCompletion(word, id);
}

bool Game::canBeOpened() const
{
    return canOpen_ || (episode_ != nullptr && episode_->canOpen());
}

void Game::setCanOpened(bool canOpen)
{
    canOpen_ = canOpen;
    saveToFile();
}

// ---------------------------------------------------------------- start, reset, inherited

void Game::openInitialElement(const std::string& name, int64_t ghostStamp)
{
    // Marked first: what hears of the opening (the registry of discovered
    // elements keeps a copy) sees the element as it stays.
    if (ElementInfo* element = findElement(name))
        element->setInitial(1);
    // Passing false for countAgain lets this run repeatedly, as load does, without raising the
    // count of an opened element.
    openElement(name, ghostStamp, false);
}

void Game::openStartElements(bool force)
{
    // force opens the elements even in a locked package; without it a locked one stays as it is.
    if (episode_ != nullptr && (force || isUnlocked()))
        for (const std::string& name : episode_->getStartElements())
            openInitialElement(name, 0);
}

void Game::openResetElements(bool force)
{
    if (episode_ != nullptr && (force || isUnlocked()))
        for (const std::string& name : episode_->getResetElements())
            openInitialElement(name, 0);
}

void Game::inheritProgressFrom(Game* other)
{
    if (other == nullptr)
        return;
    // A copy: listeners of the opening events may empty the other's views.
    const ElementMap opened = other->getOpenedAvailableElements();
    // Waiting ghosts keep their stamps here, whereas the reset in load takes them over with a
    // stamp of 0.
    for (const auto& [name, element] : opened)
        openInitialElement(name, element->getGhostTime());
}

// ---------------------------------------------------------------- loading

void Game::load(int mode)
{
    // What the package holds since an earlier load of this run stands in for
    // a save that cannot be read now.
    const bool reading = mode == LOAD_OPEN || mode == LOAD_REENTER;
    const std::string held = reading && loaded_ ? saveText() : std::string();
    // The element objects survive a load; only their counts return to the episode's values. The
    // held text must be taken before this, since the state it describes is wiped from here on.
    for (auto& [name, element] : elements_) {
        const LogicElementInfo* record = episode_ != nullptr ? episode_->getElementList().findElement(name) : nullptr;
        element->setCount(record != nullptr ? record->getCount() : 0);
    }
    clearViews();
    openedElements_.clear();
    ghostList_.clear();
    openedGroups_.clear();
    madeReactions_.clear();
    lastReactions_.clear();
    completed_ = false;
    rememberedElement_.clear();

    if (mode == LOAD_OPEN) {
        const SaveRead how = readSave();
        // Nothing was read: the package goes on from what it held, or starts
        // from its start elements.
        const bool read = how == SaveRead::Read || restoreHeldState(held, how);
        convertEpisode();
        size_t startCount = episode_ != nullptr ? episode_->getStartElements().size() : 0;
        if (getGameType() != GameTypes::kPuzzle) {
            // Fewer opened elements than start elements means some are missing. With 4 start
            // elements and 3 opened, all four are requested again, and those already opened keep
            // their count. Reset elements join only if a save or held state was restored.
            if (openedElements_.size() < startCount) {
                openStartElements(true);
                if (read)
                    openResetElements(true);
            }
        } else if (openedElements_.empty()) {
            openStartElements(true);
        }
        saveToFile();
    } else if (mode == LOAD_RESET) {
        NewElementMng::clear();
        StringStringProperty::clear();
        set("HINT_USED", "0");
        openStartElements(true);
        openResetElements(true);
        GameFlow* flow = game_detail::gameFlow();
        // The package named by the episode as its source is looked up in the flow; a null source
        // simply adds no elements.
        Game* source = flow != nullptr && episode_ != nullptr ? flow->getGame(episode_->getInheritProgress()) : nullptr;
        if (source != nullptr) {
            // Ghosts of the other package arrive here as ready elements.
            const ElementMap opened = source->getOpenedAvailableElements();
            for (const auto& [name, element] : opened)
                openInitialElement(name, 0);
        }
        if (episode_ != nullptr)
            resetConditions(episode_->getConditions(), false);
        hintedReactions_.clear();
        saveToFile();
        sendNamedEvent(kEventGameReset, EventValue(this), EventValue(this));
        ModelServices* services = ModelServices::instance();
        if (Config* config = services != nullptr ? services->getConfig() : nullptr) {
            // The counter is kept per episode in the config, outside the package's own state, so
            // resetting the package does not clear it.
            std::string key = (episode_ != nullptr ? episode_->getName() : std::string()) + "_reset_count";
            config->setUInt(key, config->getUInt(key) + 1);
        }
        ownsState_ = true;
    } else if (mode == LOAD_REENTER) {
        const SaveRead how = readSave();
        // The start elements are opened only if there was neither a save nor a held state to
        // restore, and without force, so a locked package stays empty. After any other failed read
        // nothing is opened.
        if (how != SaveRead::Read && !restoreHeldState(held, how) && how == SaveRead::None)
            openStartElements(false);
        if (episode_ != nullptr)
            resetConditions(episode_->getConditions(), true);
    }

    // From now on a later load in this run may fall back on the state held here.
    loaded_ = true;
    updateElementMarks();
}

// ---------------------------------------------------------------- script and properties

bool Game::hasActiveCondition() const
{
    return episode_ != nullptr && findActiveCondition(episode_->getConditions()) != nullptr;
}

Command* Game::getActiveCommand() const
{
    if (episode_ == nullptr)
        return nullptr;
    LogicCondition* condition = findActiveCondition(episode_->getConditions());
    if (condition == nullptr)
        return nullptr;
    // The first uncompleted command in list order is the active one; a condition whose commands
    // are all completed gives null.
    for (Command& command : condition->getCommands())
        if (!command.completed)
            return &command;
    return nullptr;
}

int Game::getUserDataScore() const
{
    auto found = properties_.find("userData");
    if (found == properties_.end())
        return 0;
    return KeyValueRecord(found->second).getInt("score", 0);
}

void Game::fillElementMap(std::map<std::string, ElementInfo>& out, const LogicElementList& list)
{
    out.clear();
    for (const auto& [name, record] : list.getMap())
        out.emplace(name, ElementInfo(record));
}

void Game::fillElementPointers(ElementMap& out, std::map<std::string, ElementInfo>& in)
{
    out.clear();
    // The pointers lead into `in`, so that map has to outlive `out` and keep its entries.
    for (auto& [name, element] : in)
        out.emplace(name, &element);
}
