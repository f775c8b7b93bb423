#pragma once

#include "minigames/PairTable.h"
#include "minigames/ZuzavErurLevel.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class EltsGrid;
class MiniGameRandom;

// The falling-element game's rules that need no game object: the level table,
// the difficulty, where pieces come in, which group of candidates is drawn,
// the target candidates and the record's name check.
class ZuzavErurLogic {
public:
    static constexpr float kActivityWindow = 5.0f;
    static constexpr float kLevelTime = 180.0f;
    // The four neighbours of a cell: left, below, right, above.
    static constexpr int kNeighbourSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    // The three levels: "1" (10, cap 0.3), "2" (40, cap 1.0, info2), "3" (all
    // elements, cap 1.0, info3).
    static std::vector<ZuzavErurLevel> buildLevels(int32_t elementCount, const std::string& info2,
                                                   const std::string& info3);
    // The first level not completed, else the last; -1 for an empty table.
    static int currentLevel(const std::vector<ZuzavErurLevel>& levels);
    static bool allCompleted(const std::vector<ZuzavErurLevel>& levels);
    // Whether `found` reaches the level's target (a target of 0 or less is
    // reached at once).
    static bool reached(const ZuzavErurLevel& level, int32_t found);

    // Per column, the free cells from the top down to the first that is not free.
    static std::vector<int32_t> freeFromTop(const EltsGrid& grid);
    // The same into `out`, reusing its storage.
    static void freeFromTop(const EltsGrid& grid, std::vector<int32_t>& out);
    // The mean of the four terms (level time, progress, activity, free space),
    // no more than the cap. A target of 0 counts as reached (progress 1).
    static float difficulty(float playTime, int32_t found, int32_t target, float previousActivity,
                            const std::vector<int32_t>& freeCounts, int32_t width, int32_t height, float cap);
    // The spawn column from the free-from-top counts; draws from `random` as
    // the rules say. On an empty board the fourth column, or the last one of a
    // narrower grid.
    static int32_t spawnColumn(const std::vector<int32_t>& freeCounts, int32_t height, int32_t width,
                               MiniGameRandom& random);
    // (1 − t + 0.33 r) × (groups − 1), rounded half away from zero, clamped.
    static int32_t groupIndex(float t, float r, int32_t groups);
    // The fall time of one cell at difficulty t: 3.5 s down to 1.2 s.
    static float fallInterval(float t);
    // The names of the sprites bordering the space a piece can reach from the
    // free cells of the top row, where a piece could come to rest beside
    // them; each once, in order of first appearance.
    static std::vector<std::string> landingSideElements(const EltsGrid& grid);
    // Names two reactions away from `owned` (after `passes` passes), sorted;
    // `usable` says which records count.
    template <class Usable>
    static std::vector<std::string> targetCandidates(std::vector<std::string> owned, const PairTable& pairs,
                                                     int passes, Usable usable);
    // Points of an award kind: 0 → 10, 1 → 30, 2 → 150, others 0.
    static int32_t kindPoints(int kind);
    // Names that the record can hold: none of ";", "=", the back-quote.
    static bool isRecordSafe(const std::string& name);

private:
    static void sortUnique(std::vector<std::string>& names);
    static std::vector<std::string> resultsOfOwned(const std::vector<std::string>& owned, const PairTable& pairs,
                                                   const std::vector<bool>& usable);
};

template <class Usable>
std::vector<std::string> ZuzavErurLogic::targetCandidates(std::vector<std::string> owned, const PairTable& pairs,
                                                          int passes, Usable usable)
{
    std::vector<bool> usableRecords;
    usableRecords.reserve(pairs.size());
    for (const PairReaction& pair : pairs.records())
        usableRecords.push_back(usable(pair));
    std::vector<std::string> candidates;
    for (int pass = 0; pass < passes; ++pass) {
        owned.insert(owned.end(), candidates.begin(), candidates.end());
        sortUnique(owned);
        candidates = resultsOfOwned(owned, pairs, usableRecords);
        if (candidates.empty())
            break;
    }
    std::vector<std::string> out;
    for (const std::string& name : candidates) {
        if (!std::binary_search(owned.begin(), owned.end(), name))
            out.push_back(name);
    }
    return out;
}
