/*
 * Turns the bytes of a word into code points, gathers neighbouring letters of one script into runs
 * and copies the word with a mark wherever a run may break. markSyllableBreaks drives this:
 * scriptOf sorts each decoded letter, and breaksOfRun groups a finished run into sounds and places
 * a break by the consonants between one vowel and the next. The letter tests fold case first, so
 * capitals break like small letters, while the output is copied from the original bytes. No state
 * outlives a call.
 */
#include "ui/SyllableBreaks.h"

#include "core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

enum class Script { None, Latin, Cyrillic };

// One letter of a word: its code point and the byte it starts at.
struct Letter {
    uint32_t code = 0;
    size_t at = 0;
};

uint32_t decodeAt(const std::string& text, size_t at, size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = utf8StepLength(lead, text.size() - at);
    if (length == 1)
        return lead;
    // The mask strips the length bits of the lead byte: with two bytes it is 0xFF >> 3 = 0x1F,
    // leaving five payload bits. Each following byte then adds six.
    uint32_t code = lead & (0xFFu >> (length + 1));
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    return code;
}

uint32_t lowerCase(uint32_t code)
{
    if (code >= 'A' && code <= 'Z')
        return code + 32;
    if (code >= 0x410 && code <= 0x42F)
        return code + 0x20;
    // Ё lies outside the main block of capitals, so the 0x20 shift above does not reach it.
    if (code == 0x401)
        return 0x451;
    return code;
}

Script scriptOf(uint32_t code)
{
    const uint32_t c = lowerCase(code);
    if (c >= 'a' && c <= 'z')
        return Script::Latin;
    if ((c >= 0x430 && c <= 0x44F) || c == 0x451)
        return Script::Cyrillic;
    return Script::None;
}

bool isVowel(uint32_t code, bool first)
{
    const uint32_t c = lowerCase(code);
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 0x430: case 0x435: case 0x451: case 0x438: case 0x43E: case 0x443: case 0x44B: case 0x44D: case 0x44E:
    case 0x44F:
        return true;
    // At the start of a run y counts as a consonant, elsewhere as a vowel.
    case 'y':
        return !first;
    default:
        return false;
    }
}

// Й, Ь and Ъ, which belong to the letter before them.
bool staysWithPrevious(uint32_t code)
{
    const uint32_t c = lowerCase(code);
    return c == 0x439 || c == 0x44C || c == 0x44A;
}

// English consonant pairs that sound as one.
bool isDigraph(uint32_t a, uint32_t b)
{
    const uint32_t x = lowerCase(a), y = lowerCase(b);
    return (y == 'h' && (x == 'c' || x == 'g' || x == 'p' || x == 's' || x == 't' || x == 'w')) ||
           (x == 'c' && y == 'k') || (x == 'q' && y == 'u');
}

// An English consonant pair that starts a syllable: a stop or f, then l or r.
bool startsSyllable(uint32_t a, uint32_t b)
{
    const uint32_t x = lowerCase(a), y = lowerCase(b);
    return (y == 'l' || y == 'r') &&
           (x == 'b' || x == 'c' || x == 'd' || x == 'f' || x == 'g' || x == 'k' || x == 'p' || x == 't');
}

// A sound of a run of letters: its first letter's index, its length in
// letters and whether it is a vowel.
struct Unit {
    size_t first = 0;
    size_t count = 1;
    bool vowel = false;
};

// The letter indices before which a run of letters of one script may break.
void breaksOfRun(const std::vector<Letter>& run, Script script, std::vector<size_t>& out)
{
    std::vector<Unit> units;
    for (size_t i = 0; i < run.size(); ++i) {
        // Joining й to the sound before it keeps it out of the consonant count: "майка" becomes м,
        // ай, к, а and breaks as "май|ка". At the start of a run there is nothing to join, so it
        // forms its own unit.
        if (!units.empty() && script == Script::Cyrillic && staysWithPrevious(run[i].code)) {
            ++units.back().count;
            continue;
        }
        // The u of "qu" must not count as a vowel, or a break could fall around it.
        const bool vowel = isVowel(run[i].code, i == 0) && !(i > 0 && isDigraph(run[i - 1].code, run[i].code));
        if (!units.empty() && script == Script::Latin && i > 0 && isDigraph(run[i - 1].code, run[i].code) &&
            units.back().count == 1 && !units.back().vowel) {
            ++units.back().count;
            continue;
        }
        units.push_back(Unit{i, 1, vowel});
    }
    // The unit count serves as "no vowel seen yet", since no index can equal it.
    size_t previousVowel = units.size();
    for (size_t u = 0; u < units.size(); ++u) {
        if (!units[u].vowel)
            continue;
        if (previousVowel < units.size()) {
            const size_t consonants = u - previousVowel - 1;
            size_t before = u;
            if (consonants == 1) {
                before = u - 1;
            } else if (consonants >= 2) {
                // Russian "сестра" gives "сес|тра". In English "hundred" gives "hun|dred" because
                // d and r start a syllable together, while "winter" gives "win|ter". A digraph has
                // count 2 and so skips the pair test: "kitchen" gives "kit|chen".
                if (script == Script::Cyrillic)
                    before = previousVowel + 2;
                else if (units[u - 1].count == 1 && units[u - 2].count == 1 &&
                         startsSyllable(run[units[u - 2].first].code, run[units[u - 1].first].code))
                    before = u - 2;
                else
                    before = u - 1;
            }
            const size_t letter = units[before].first;
            // Counted in letters of the run, not units or bytes: "open" would break at letter 1
            // and so stays whole.
            if (letter >= 2 && run.size() - letter >= 2)
                out.push_back(letter);
        }
        previousVowel = u;
    }
}

} // namespace

std::string markSyllableBreaks(const std::string& word)
{
    std::vector<size_t> cuts; // byte offsets
    std::vector<Letter> run;
    Script runScript = Script::None;
    auto endRun = [&]() {
        std::vector<size_t> before;
        if (runScript != Script::None)
            breaksOfRun(run, runScript, before);
        // Letter indices become byte offsets here, as a Cyrillic letter takes two bytes: index 2
        // in "мама" is byte 4.
        for (size_t index : before)
            cuts.push_back(run[index].at);
        run.clear();
        runScript = Script::None;
    };
    size_t at = 0;
    while (at < word.size()) {
        size_t length = 1;
        const uint32_t code = decodeAt(word, at, length);
        const Script script = scriptOf(code);
        // A change of script also ends the run, so no break is placed where the two scripts meet.
        if (script == Script::None || (runScript != Script::None && script != runScript))
            endRun();
        if (script != Script::None) {
            runScript = script;
            run.push_back(Letter{code, at});
        }
        at += length;
    }
    // The last run has no following character to end it.
    endRun();
    if (cuts.empty())
        return word;
    std::string marked;
    marked.reserve(word.size() + cuts.size());
    size_t from = 0;
    // Cuts must ascend for cut - from not to wrap around; they do, as runs are handled in order
    // and each break lies after the previous vowel and no later than the current one.
    for (size_t cut : cuts) {
        marked.append(word, from, cut - from);
        marked += '|';
        from = cut;
    }
    marked.append(word, from, std::string::npos);
    return marked;
}
