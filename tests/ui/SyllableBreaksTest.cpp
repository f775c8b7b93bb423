#include "ui/SyllableBreaks.h"

#include <gtest/gtest.h>

// The syllable breaks of the sample's long names in both its languages, and
// the words that keep whole.
TEST(SyllableBreaks, MarksTheBreaksBetweenSyllablesOfEnglishAndRussianWords)
{
    const struct {
        const char* word;
        const char* marked;
    } cases[] = {
        {"Electricity", "Elec|tri|ci|ty"},
        {"Computer", "Com|pu|ter"},
        {"Pressure", "Pres|su|re"},
        {"Lightning", "Light|ning"},
        {"Philosopher's", "Phi|lo|so|pher's"},
        {"Sunglasses", "Sun|glas|ses"},
        {"Электричество", "Элек|три|чес|тво"},
        {"Инструмент", "Ин|стру|мент"},
        {"Библиотека", "Биб|ли|о|те|ка"},
        {"Компьютер", "Ком|пью|тер"},
        {"Коктейль", "Кок|тейль"},
        // Two letters stay on each side; a short word or one without vowels
        // keeps whole, and so does what is not a letter.
        {"Air", "Air"},
        {"Ewe", "Ewe"},
        {"Xxxxxxxx", "Xxxxxxxx"},
        {"2048", "2048"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markSyllableBreaks(c.word), c.marked) << c.word;
}
