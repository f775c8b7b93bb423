/*
 * Handles characters while no cell is open, and passes the first one of a cell on to the text
 * state.
 */
#include "core/CSVParserStateOutside.h"

#include "core/CSVParserCore.h"

CSVParserState* CSVParserStateOutside::process(char c)
{
    if (c == '\n') {
        core_.startRow();
        return this;
    }
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\0')
        return this;
    if (c == core_.separator()) {
        // In "a,,b" the text state consumes the first separator when it ends "a"; the second
        // arrives here and becomes the empty middle cell.
        core_.addCell(std::string());
        return this;
    }
    CSVParserState* text = core_.state(CSVParserCore::Text);
    text->reset();
    // The same character is processed again there, so a first letter is not lost and an opening
    // quote takes effect.
    return text->process(c);
}
