/*
 * Collects one cell's characters until a separator or line feed outside quotes, or the end mark,
 * closes it. The finished text goes to the core and control returns to the outside state.
 */
#include "core/CSVParserStateText.h"

#include "core/CSVParserCore.h"

void CSVParserStateText::reset()
{
    text_.clear();
    previous_ = '\0';
    inQuotes_ = false;
}

CSVParserState* CSVParserStateText::finishCell()
{
    core_.addCell(std::move(text_));
    text_.clear();
    return core_.state(CSVParserCore::Outside);
}

CSVParserState* CSVParserStateText::process(char c)
{
    if (c == core_.quote()) {
        // In "a""b" with its outer quotes, the second quote closes, the third follows it directly
        // and so reopens and adds one quote character: the cell is a"b.
        if (previous_ != c) {
            inQuotes_ = !inQuotes_;
        } else if (inQuotes_) {
            // A quote right after the opening one closes an empty quoted cell and adds nothing.
            inQuotes_ = false;
        } else {
            // A doubled quote inside a quoted cell stands for one quote character.
            inQuotes_ = true;
            text_ += c;
        }
    } else if (c == core_.separator()) {
        if (!inQuotes_)
            return finishCell();
        text_ += c;
    } else if (c == '\0') {
        return finishCell();
    } else if (c == '\n') {
        if (!inQuotes_) {
            // The cell must be added before the new row starts, or it would land in the following
            // row.
            CSVParserState* next = finishCell();
            core_.startRow();
            return next;
        }
        text_ += c;
    } else if (c != '\r') {
        text_ += c;
    }
    previous_ = c;
    return this;
}
