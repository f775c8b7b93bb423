#pragma once

#include "core/CSVParserState.h"

class CSVParserCore;

// Between cells: line feeds start rows, white space is skipped, a separator adds
// an empty cell and anything else starts a cell.
class CSVParserStateOutside : public CSVParserState {
public:
    explicit CSVParserStateOutside(CSVParserCore& core) : core_(core) {}
    void reset() override {}
    CSVParserState* process(char c) override;

private:
    CSVParserCore& core_;
};
