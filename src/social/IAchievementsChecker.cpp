/*
 * Anchors the checker interface's virtual destructor in one translation unit.
 */
#include "social/IAchievementsChecker.h"

IAchievementsChecker::~IAchievementsChecker() = default;
