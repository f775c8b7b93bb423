#pragma once

#include "core/CSVParserState.h"

#include <string>

class CSVParserCore;

// Inside a cell: collects its text, with quoted parts that may hold separators,
// line feeds and doubled quote characters.
class CSVParserStateText : public CSVParserState {
public:
    explicit CSVParserStateText(CSVParserCore& core) : core_(core) {}
    void reset() override;
    CSVParserState* process(char c) override;

private:
    // Ends the cell and hands over to the Outside state.
    CSVParserState* finishCell();

    CSVParserCore& core_;
    std::string text_;
    char previous_ = '\0';
    bool inQuotes_ = false;
};
