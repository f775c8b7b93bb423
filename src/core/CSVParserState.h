#pragma once

// One state of the CSV reader: takes one character and returns the state that
// takes the next one.
class CSVParserState {
public:
    virtual ~CSVParserState() = default;
    virtual void reset() = 0;
    virtual CSVParserState* process(char c) = 0;
};
