#pragma once

#include <functional>
#include <string>
#include <vector>

// The direct-match game's rules as plain functions over names and cells, for
// the screen and for table tests.
namespace zo_directmatch::rules {

struct Cell {
    int x = -1;
    int y = -1;
    bool operator==(const Cell& other) const = default;
};

// first column, first row, second column, second row.
struct Move {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const Move& other) const = default;
};

struct LevelEntry {
    int goal = 0;
    std::string text;
    bool done = false;
};

// Up, right, down, left.
extern const Cell kNeighbourOffsets[4];

// The element name in a cell; null for an empty cell.
using NameAt = std::function<const std::string*(int column, int row)>;
using Reacts = std::function<bool(const std::string& a, const std::string& b)>;

// Every occupied cell (columns from the left, rows from the top) with each
// occupied neighbour in offset order whose elements react: a reacting pair
// is listed once from each side.
std::vector<Move> findMoves(int width, int height, const NameAt& nameAt, const Reacts& reacts);

// The remaining start delay of the falling tile in a cell; below 0 when the
// cell holds no falling tile.
using DelayAt = std::function<float(int column, int row)>;
// The start delay of a fall into (column, row): the first falling tile below
// it in its column gives its remaining delay + 0.0625; else the nearest
// column to the left that holds a falling tile (searched from its bottom row
// up) gives the first one's remaining delay + 0.25; else 0.
float startDelay(int width, int height, int column, int row, const DelayAt& delayAt);

// The cleared line of a two-result reaction: the source cell's row when the
// cells differ more in x than in y, else its column. Part A lies before the
// source cell, part B from it to the end, both in increasing order.
void lineCells(Cell source, Cell target, int width, int height, std::vector<Cell>& partA, std::vector<Cell>& partB);
// The arms of a cross through the target, each in increasing order.
void crossCells(Cell target, int width, int height, std::vector<Cell>& rowLeft, std::vector<Cell>& rowRight,
                std::vector<Cell>& columnUp, std::vector<Cell>& columnDown);

int newElementPoints(int opened);
int singleResultPoints(int chain);
int linePoints(int tiles);
int crossPoints(int tiles);

// Goals 30, 60, 100, N, N; texts "BEJ_LVL_01_INFO", "…02…", "…03…" formatted
// with N, "…04…" and none, each through `text`.
std::vector<LevelEntry> buildLevelTable(int elementCount, const std::function<std::string(const char*)>& text);
// A saved level index brought into 0..last.
int clampLevel(int level, int last);

// Items each followed by ",", the last one dropped: "" for none.
std::string joinList(const std::vector<std::string>& items);
// A name the record can hold: no ",", ";" or "=".
bool isRecordSafeName(const std::string& name);

} // namespace zo_directmatch::rules
