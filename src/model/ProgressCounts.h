#pragma once

#include <cstdint>

// How far the player has come: the opened elements of the main game, of the
// quests and of the puzzles. -1 marks a count that is not known (a stored save
// that lacks it); 0 is a real count.
class ProgressCounts {
public:
    ProgressCounts(int32_t mainGame, int32_t quests, int32_t puzzles)
        : mainGame_(mainGame), quests_(quests), puzzles_(puzzles)
    {
    }

    int32_t getMainGame() const { return mainGame_; }
    int32_t getQuests() const { return quests_; }
    int32_t getPuzzles() const { return puzzles_; }
    void setMainGame(int32_t count) { mainGame_ = count; }
    void setQuests(int32_t count) { quests_ = count; }
    void setPuzzles(int32_t count) { puzzles_ = count; }

private:
    int32_t mainGame_;
    int32_t quests_;
    int32_t puzzles_;
};
