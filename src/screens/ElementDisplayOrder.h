#pragma once

class LogicElementInfo;

// The display order of element lists: an opened element (made at least once)
// before one that is not, otherwise the current language's alphabet order of
// the localised, letter-converted names (byte order without a localisation).
// True when `a` comes first; meant for a stable sort.
bool compareElementsForDisplay(const LogicElementInfo* a, const LogicElementInfo* b);
