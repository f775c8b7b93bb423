/*
 * Turns the numbers of a falling-piece board into the game's decisions: when a level is won, how
 * hard play is, where a piece enters and how fast it falls. Nothing is kept between calls; board,
 * counts and random source come in as arguments. The counts from freeFromTop feed both difficulty
 * and spawnColumn, and the resulting difficulty is what groupIndex and fallInterval take as t. The
 * name lists used by resultsOfOwned must be sorted first, which sortUnique does.
 */
#include "minigames/ZuzavErurLogic.h"

#include "minigames/EltsGrid.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/RenderedTetrisElement.h"

#include <cmath>
#include <deque>
#include <utility>

std::vector<ZuzavErurLevel> ZuzavErurLogic::buildLevels(int32_t elementCount, const std::string& info2,
                                                         const std::string& info3)
{
    return {
        {"1", 10, 0.3f, std::string(), false},
        {"2", 40, 1.0f, info2, false},
        {"3", elementCount, 1.0f, info3, false},
    };
}

int ZuzavErurLogic::currentLevel(const std::vector<ZuzavErurLevel>& levels)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].completed)
            return static_cast<int>(i);
    }
    // The cast comes before the subtraction, so an empty table gives 0 - 1 = -1 instead of
    // wrapping around in size_t.
    return static_cast<int>(levels.size()) - 1;
}

// An empty table counts as completed, since no level in it can fail the test.
bool ZuzavErurLogic::allCompleted(const std::vector<ZuzavErurLevel>& levels)
{
    for (const ZuzavErurLevel& level : levels) {
        if (!level.completed)
            return false;
    }
    return true;
}

bool ZuzavErurLogic::reached(const ZuzavErurLevel& level, int32_t found)
{
    return level.target <= found;
}

std::vector<int32_t> ZuzavErurLogic::freeFromTop(const EltsGrid& grid)
{
    std::vector<int32_t> counts;
    freeFromTop(grid, counts);
    return counts;
}

void ZuzavErurLogic::freeFromTop(const EltsGrid& grid, std::vector<int32_t>& out)
{
    // Sizes the vector to the grid and clears old counts, so the writes by index below stay in
    // range whatever the caller passed.
    out.assign(static_cast<size_t>(grid.width), 0);
    for (int32_t column = 0; column < grid.width; ++column) {
        int32_t count = 0;
        // The height test comes first, so a wholly free column ends with count equal to the height
        // and the row past the bottom is not read.
        while (count < grid.height && grid.at(count, column).isFree())
            ++count;
        out[static_cast<size_t>(column)] = count;
    }
}

// More free space raises the result. Time and space are held to 0..1, while progress and activity
// are not, so only the cap bounds the mean from above. With 90 s played, 20 of 40 found, activity
// 2.5 and half the board free, the terms are 0.5, 0.5, 1.0 and 0.5: the mean is 0.625, and a cap
// of 0.3 returns 0.3.
float ZuzavErurLogic::difficulty(float playTime, int32_t found, int32_t target, float previousActivity,
                                 const std::vector<int32_t>& freeCounts, int32_t width, int32_t height, float cap)
{
    const float time = std::clamp(playTime / kLevelTime, 0.0f, 1.0f);
    const float progress = target > 0 ? static_cast<float>(found) / static_cast<float>(target) : 1.0f;
    const float activity = 2.0f * previousActivity / kActivityWindow;
    float space = 0.0f;
    if (width > 0 && height > 0) {
        int64_t sum = 0;
        for (int32_t count : freeCounts)
            sum += count;
        space = std::clamp(static_cast<float>(sum) / static_cast<float>(width * height), 0.0f, 1.0f);
    }
    const float mean = (time + progress + activity + space) / 4.0f;
    return std::min(cap, mean);
}

int32_t ZuzavErurLogic::spawnColumn(const std::vector<int32_t>& freeCounts, int32_t height, int32_t width,
                                    MiniGameRandom& random)
{
    if (width <= 0)
        return 0;
    int32_t minimum = height - 1;
    int32_t maximum = 0;
    for (int32_t count : freeCounts) {
        minimum = std::min(minimum, count);
        maximum = std::max(maximum, count);
    }
    // A maximum of 0 means no column has a free cell at its top; the fixed column returned here
    // uses no random draw.
    if (maximum == 0)
        return std::min<int32_t>(3, width - 1);
    // Once a column has fewer than three free cells, the piece goes to one of the columns with the
    // most room. For counts {2, 5, 5, 4} in height 8 the choice is between columns 1 and 2. The
    // list cannot be empty, because a maximum above 0 came from one of the counts.
    if (minimum < 3) {
        std::vector<int32_t> widest;
        for (size_t column = 0; column < freeCounts.size(); ++column) {
            if (freeCounts[column] == maximum)
                widest.push_back(static_cast<int32_t>(column));
        }
        return widest[static_cast<size_t>(random.below(static_cast<int32_t>(widest.size())))];
    }
    return random.below(width);
}

// A low t gives a high index. For t = 0.25, r = 0.5 and five groups the value is 0.915 × 4 = 3.66,
// so index 4; for t = 1 and r = -1 it is -1.32, which the clamp lifts to 0.
int32_t ZuzavErurLogic::groupIndex(float t, float r, int32_t groups)
{
    if (groups <= 1)
        return 0;
    const double value = (1.0 - static_cast<double>(t) + 0.33 * static_cast<double>(r)) * (groups - 1);
    const double rounded = std::round(value);
    return static_cast<int32_t>(std::clamp(rounded, 0.0, static_cast<double>(groups - 1)));
}

float ZuzavErurLogic::fallInterval(float t)
{
    return std::clamp(3.5f + t * (1.2f - 3.5f), 1.2f, 3.5f);
}

std::vector<std::string> ZuzavErurLogic::landingSideElements(const EltsGrid& grid)
{
    const int32_t w = grid.width;
    const int32_t h = grid.height;
    std::vector<char> visited(static_cast<size_t>(w * h), 0);
    std::vector<char> border(static_cast<size_t>(w * h), 0);
    std::vector<std::pair<int32_t, int32_t>> borderCells;
    std::deque<std::pair<int32_t, int32_t>> queue;
    // The breadth-first search starts from each free cell of row 0, where the flat index is just
    // the column.
    for (int32_t column = 0; column < w; ++column) {
        if (h > 0 && grid.at(0, column).isFree()) {
            visited[static_cast<size_t>(column)] = 1;
            queue.emplace_back(0, column);
        }
    }
    while (!queue.empty()) {
        auto [row, column] = queue.front();
        queue.pop_front();
        for (const auto& step : kNeighbourSteps) {
            const int32_t r = row + step[0];
            const int32_t c = column + step[1];
            if (!grid.contains(r, c))
                continue;
            const size_t index = static_cast<size_t>(r * w + c);
            // A sprite stops the search and is noted once as border. Other cells are marked when
            // queued, not when taken out, so none is queued twice.
            if (grid.at(r, c).sprite != nullptr) {
                if (!border[index]) {
                    border[index] = 1;
                    borderCells.emplace_back(r, c);
                }
            } else if (!visited[index]) {
                visited[index] = 1;
                queue.emplace_back(r, c);
            }
        }
    }
    auto restsBeside = [&](int32_t r, int32_t c) {
        for (const auto& step : kNeighbourSteps) {
            const int32_t nr = r + step[0];
            const int32_t nc = c + step[1];
            if (!grid.contains(nr, nc) || !grid.at(nr, nc).isFree())
                continue;
            // The bottom-row test must come first, as it keeps the read of row nr + 1 inside the
            // grid.
            if (nr == h - 1 || !grid.at(nr + 1, nc).isFree())
                return true;
        }
        return false;
    };
    std::vector<std::string> names;
    for (const auto& [r, c] : borderCells) {
        if (!restsBeside(r, c))
            continue;
        const std::string& name = grid.at(r, c).sprite->getElementName();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

int32_t ZuzavErurLogic::kindPoints(int kind)
{
    switch (kind) {
    case 0:
        return 10;
    case 1:
        return 30;
    case 2:
        return 150;
    default:
        return 0;
    }
}

bool ZuzavErurLogic::isRecordSafe(const std::string& name)
{
    return name.find_first_of(";=`") == std::string::npos;
}

void ZuzavErurLogic::sortUnique(std::vector<std::string>& names)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come before it. The
    // binary searches over owned names need the same order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<std::string> ZuzavErurLogic::resultsOfOwned(const std::vector<std::string>& owned,
                                                        const PairTable& pairs, const std::vector<bool>& usable)
{
    std::vector<std::string> results;
    const auto& records = pairs.records();
    for (size_t i = 0; i < records.size(); ++i) {
        const PairReaction& pair = records[i];
        // usable runs parallel to pairs.records(), so both must have the same length and order.
        if (!usable[i] || pair.source1.empty() || pair.source2.empty())
            continue;
        if (!std::binary_search(owned.begin(), owned.end(), pair.source1) ||
            !std::binary_search(owned.begin(), owned.end(), pair.source2))
            continue;
        appendResults(results, pair, ~0u);
    }
    // Different pairs can give the same result, so duplicates are removed only after the loop.
    sortUnique(results);
    return results;
}
