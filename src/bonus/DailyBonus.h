#pragma once

#include <cstdint>
#include <string>

// The daily bonus: one pack a day in a cycle of five, drawn into the plan
// file "daily_bonus_plan.xml" of the documents folder when a cycle starts.
// The counters live in the configuration ("db_first", "db_next",
// "db_current_day", "db_last_reaction", "db_last_element_open"); the time is
// the wall clock in whole seconds, read at each use.

// Seconds between two packs, and the grace after a due time.
inline constexpr uint64_t kDailyBonusSpacing = 72000;
inline constexpr int kDailyBonusDays = 5;
inline constexpr const char* kDailyBonusPlanFile = "daily_bonus_plan.xml";

// The day (1 to 5) whose pack is due now, or 0. Starts a new cycle (a new
// plan, answer 1) when none runs or the last due time is more than the grace
// past, once the configured requirement ("reaction", "element") was met.
int checkDailyBonus();

// Draws one pack per day 1 to 5 from the registry and writes the plan file
// whole. A day without a pack to draw is written with an empty id (one log
// line) and grants nothing. A plan that could not be written is kept in
// memory (one log line) and written again later.
void makeDailyBonusPlan();

// The plan's text: the one waiting in memory for its write, else the file's;
// drawn anew once when there is neither. False when none can be had.
bool readDailyBonusPlan(std::string& text);

// Takes in the plan file of an earlier session, if any, at start-up: the plan
// joins the write registry then, so that a documents folder made again gets it
// back although no box read it yet. Draws nothing.
void loadDailyBonusPlan();

// Writes the plan again when its last write failed and the pause after that
// is over, or at once when the game ends or loses focus.
void saveDailyBonusPlanIfUnsaved(bool ending = false);
