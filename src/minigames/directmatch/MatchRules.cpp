/*
 * Computes moves, fall delays, cleared cells, points and levels from its arguments alone. The grid
 * is seen through callbacks, where a null name means an empty cell and a negative delay means no
 * falling tile. Nothing is kept between calls, so they can come in any order.
 */
#include "minigames/directmatch/MatchRules.h"

#include "core/TextFormat.h"

#include <algorithm>
#include <cstdlib>

namespace zo_directmatch::rules {

const Cell kNeighbourOffsets[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

std::vector<Move> findMoves(int width, int height, const NameAt& nameAt, const Reacts& reacts)
{
    std::vector<Move> moves;
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            const std::string* name = nameAt(c, r);
            if (name == nullptr)
                continue;
            for (const Cell& offset : kNeighbourOffsets) {
                const int nc = c + offset.x;
                const int nr = r + offset.y;
                // Tested before the callback is asked, so nameAt only ever gets cells inside the
                // grid.
                if (nc < 0 || nr < 0 || nc >= width || nr >= height)
                    continue;
                const std::string* other = nameAt(nc, nr);
                if (other != nullptr && reacts(*name, *other))
                    moves.push_back(Move{c, r, nc, nr});
            }
        }
    }
    return moves;
}

// With 0.5 left on the tile below, the new one waits 0.5625; with 0.5 found in a column to the
// left, it waits 0.75.
float startDelay(int width, int height, int column, int row, const DelayAt& delayAt)
{
    (void)width;
    for (int r = row + 1; r < height; ++r) {
        const float delay = delayAt(column, r);
        if (delay >= 0.0f)
            return delay + 0.0625f;
    }
    for (int c = column - 1; c >= 0; --c) {
        for (int r = height - 1; r >= 0; --r) {
            const float delay = delayAt(c, r);
            if (delay >= 0.0f)
                return delay + 0.25f;
        }
    }
    return 0.0f;
}

void lineCells(Cell source, Cell target, int width, int height, std::vector<Cell>& partA, std::vector<Cell>& partB)
{
    partA.clear();
    partB.clear();
    // Equal distances choose the column. Source (2,1) and target (3,1) in a width of 5 give row 1,
    // with x 0 and 1 in part A and 2 to 4 in part B.
    const bool row = std::abs(source.x - target.x) > std::abs(source.y - target.y);
    if (row) {
        for (int x = 0; x < width; ++x)
            (x < source.x ? partA : partB).push_back(Cell{x, source.y});
    } else {
        for (int y = 0; y < height; ++y)
            (y < source.y ? partA : partB).push_back(Cell{source.x, y});
    }
}

// The target opens both rowRight and columnDown, so it appears twice: (1,1) in a 3 by 3 grid gives
// six entries for five cells.
void crossCells(Cell target, int width, int height, std::vector<Cell>& rowLeft, std::vector<Cell>& rowRight,
                std::vector<Cell>& columnUp, std::vector<Cell>& columnDown)
{
    rowLeft.clear();
    rowRight.clear();
    columnUp.clear();
    columnDown.clear();
    for (int x = 0; x < width; ++x)
        (x < target.x ? rowLeft : rowRight).push_back(Cell{x, target.y});
    for (int y = 0; y < height; ++y)
        (y < target.y ? columnUp : columnDown).push_back(Cell{target.x, y});
}

int newElementPoints(int opened)
{
    return 100 * opened;
}

int singleResultPoints(int chain)
{
    // A chain of 0 gives 10 points, a chain of 2 gives 30.
    return chain * 10 + 10;
}

int linePoints(int tiles)
{
    return tiles * 10 + 30;
}

int crossPoints(int tiles)
{
    // Five tiles give 200 here and 80 in linePoints.
    return tiles * 10 + 150;
}

// With 120 elements the goals are 30, 60, 100, 120 and 120.
std::vector<LevelEntry> buildLevelTable(int elementCount, const std::function<std::string(const char*)>& text)
{
    std::vector<LevelEntry> levels;
    levels.push_back(LevelEntry{30, text("BEJ_LVL_01_INFO"), false});
    levels.push_back(LevelEntry{60, text("BEJ_LVL_02_INFO"), false});
    // A translation that does not take one integer shows as it stands.
    levels.push_back(LevelEntry{100, formatText(text("BEJ_LVL_03_INFO"), elementCount), false});
    levels.push_back(LevelEntry{elementCount, text("BEJ_LVL_04_INFO"), false});
    levels.push_back(LevelEntry{elementCount, std::string(), false});
    return levels;
}

int clampLevel(int level, int last)
{
    // An empty table passes last as -1; raising it to 0 keeps the bounds in the order std::clamp
    // requires.
    return std::clamp(level, 0, std::max(last, 0));
}

// Empty items keep their place, as in "Fire,,Air", but a single empty item gives the same text as
// no items.
std::string joinList(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += item + ",";
    if (!out.empty())
        out.pop_back();
    return out;
}

// joinList escapes nothing, so a name with a comma would be read back as two.
bool isRecordSafeName(const std::string& name)
{
    return name.find_first_of(",;=") == std::string::npos;
}

} // namespace zo_directmatch::rules
