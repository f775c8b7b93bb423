/*
 * Decides which achievements the present state earns and tells the manager to unlock them. check
 * splits the key into cells, takes a snapshot of the current game and the four main packages, then
 * tests its rules one after another, so a single call may unlock several. Nothing is remembered
 * between calls: a rule whose condition still holds calls unlock again, except the two that scan
 * reactions, which ask isDone first.
 */
#include "social/AchievementsCheckerZembleOrin.h"

#include "core/CSVParser.h"
#include "core/Factory.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "social/AchievementsMng.h"

#include <initializer_list>

namespace {

struct Package {
    bool done = false;
    int hints = 0;
};

// A missing flow or package reads as not done with 0 hints. Few hints alone therefore prove
// nothing, and the hint rules in check sit inside a test of done.
Package packageState(GameFlow* flow, const std::string& name)
{
    Package state;
    if (Game* game = flow != nullptr ? flow->getGame(name) : nullptr) {
        state.done = game->isCompleted();
        state.hints = game->getInt("HINT_USED", 0);
    }
    return state;
}

bool hasAll(const Game::ElementMap& opened, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (opened.find(name) == opened.end())
            return false;
    return true;
}

} // namespace

void AchievementsCheckerZembleOrin::check(AchievementsMng& manager, const std::string& key,
                                         const Game::ElementMap& opened, const Game::GroupMap& groups)
{
    // The key "A,B,C," gives c0 = A, c1 = B and c2 = C.
    CSVParser parser(',', '"');
    parser.parseString(key);
    const std::string c0 = parser.getCell(0, 0);
    const std::string c1 = parser.getCell(1, 0);
    const std::string c2 = parser.getCell(2, 0);

    GameFlow* flow = ScreenServices::gameFlow();
    Game* current = flow != nullptr ? flow->getCurrentGame() : nullptr;
    const std::string name = flow != nullptr ? flow->getCurrentGameName() : std::string();
    bool complete = false;
    if (current != nullptr) {
        const Game::Progress progress = current->getProgress(false, false);
        // Complete when both numbers of the pair agree: 40 and 40 pass, 39 and 40 do not.
        complete = progress.first == progress.second;
    }
    const Package main1 = packageState(flow, "main_game_1");
    const Package main2 = packageState(flow, "main_game_2");
    const Package main3 = packageState(flow, "main_game_3");
    const Package main4 = packageState(flow, "main_game_4");
    const int hintsAll = main1.hints + main2.hints + main3.hints + main4.hints;

    if (c0 == "Follower")
        manager.unlock("605982");
    // Quests are judged by the current game only, so one finished earlier earns nothing while
    // another game is current. The main packages are looked up by name instead.
    if (complete) {
        static const std::pair<const char*, const char*> kQuests[] = {{"quest_1", "740512"},
                                                                      {"quest_2", "605862"},
                                                                      {"quest_3", "844452"},
                                                                      {"quest_20th", "610000"},
                                                                      {"quest_lost", "610001"}};
        for (const auto& [quest, id] : kQuests)
            if (name == quest)
                manager.unlock(id);
    }
    if (c0 == "Reviewer")
        manager.unlock("605992", 60);
    if (c0 == "Fan Club Member")
        manager.unlock("605962");
    // Matches a key such as "Fire,Fire,Steam,"; the empty test keeps an empty key from matching.
    if (!c0.empty() && c0 == c1)
        manager.unlock("605892");
    auto first = opened.find(c2);
    // The element named by the third cell must have a count of exactly 3 at this moment; 2 or 4
    // earns nothing.
    if (!c2.empty() && first != opened.end() && first->second != nullptr && first->second->getCount() == 3)
        manager.unlock("605872");
    // Both limits are strict: the sixth opened element earns this one, the tenth group the next.
    if (opened.size() > 5)
        manager.unlock("605732");
    if (groups.size() > 9)
        manager.unlock("605742");
    if (current != nullptr && current->getGameType() == "main") {
        if (opened.count("Life") != 0)
            manager.unlock("605752");
        if (opened.count("Human") != 0)
            manager.unlock("605762");
        if (opened.count("Games") != 0)
            manager.unlock("605812");
    }
    if (main1.done) {
        manager.unlock("605772");
        if (main1.hints < 2)
            manager.unlock("605822");
    }
    if (main2.done)
        manager.unlock("605782");
    if (main3.done)
        manager.unlock("605792");
    if (main4.done) {
        manager.unlock("605802");
        // At most 2 hints over the four packages together: 1+0+1+0 passes, 1+1+1+0 does not.
        if (hintsAll < 3)
            manager.unlock("605942");
    }
    if (hasAll(opened, {"White russian", "Tequila", "Rum", "Absinthe", "B52", "Beer", "Vodka"}))
        manager.unlock("605852");
    if (name == "main_game_4" && hasAll(opened, {"Chaos", "Death", "Darkness"}))
        manager.unlock("605832");
    // The reaction scan stands last, so it is skipped until the element is opened and again once
    // the achievement is done. The next rule orders its tests the same way.
    if (opened.count("Philosophers stone") != 0 && !manager.isDone("605912") && flow != nullptr &&
        flow->areAllReactionsMade("Philosophers stone"))
        manager.unlock("605912");
    if (main1.done && main2.done && main3.done && main4.done && !manager.isDone("605842") && flow != nullptr &&
        flow->areAllReactionsMade(std::string()))
        manager.unlock("605842");
}

void registerAchievementsChecker()
{
    IM_FACTORY_REGISTER(AchievementsMng::kCheckerName, AchievementsCheckerZembleOrin);
}
