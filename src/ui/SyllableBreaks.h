#pragma once

#include <string>

// Where a word may be hyphenated, for a text that must break a word too long
// for its line: the word with a soft-hyphen mark ("|", which the text wrap
// writes as "-" where it breaks and drops elsewhere) between its syllables.
// English and Russian by their letters: a break falls between two vowels, before a
// lone consonant between vowels, and inside a run of consonants after its
// first (Russian, where й, ь and ъ stay with the letter before them) or
// before its last, or before a consonant followed by l or r (English, which
// keeps ch, ck, gh, ph, sh, th, wh and qu together). At least two letters
// stay on each side of a break; other characters (digits, an apostrophe)
// end a run of letters and are never broken at. A word without such a break
// comes back as it is.
std::string markSyllableBreaks(const std::string& word);
