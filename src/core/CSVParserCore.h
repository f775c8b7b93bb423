#pragma once

#include "core/CSVParserState.h"

#include <memory>
#include <string>
#include <vector>

// The working part of a CSVParser: the rows read so far and the two states of
// the reading machine.
class CSVParserCore {
public:
    enum StateId { Outside = 0, Text = 1 };

    CSVParserCore(char separator, char quote);
    ~CSVParserCore();
    CSVParserCore(const CSVParserCore&) = delete;
    CSVParserCore& operator=(const CSVParserCore&) = delete;

    // No rows, no cached count, current state Outside.
    void reset();
    // Feeds every byte of `text`, then a zero character as the end mark.
    void feed(const std::string& text);

    char separator() const { return separator_; }
    char quote() const { return quote_; }
    CSVParserState* state(StateId id) const { return states_[id].get(); }

    // Appends a cell to the last row (creating the first row when there is none).
    void addCell(std::string cell);
    // Appends an empty row.
    void startRow();

    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    int maxColumnCount();

private:
    char separator_;
    char quote_;
    std::vector<std::vector<std::string>> rows_;
    int maxColumns_ = 0;
    std::unique_ptr<CSVParserState> states_[2];
    CSVParserState* current_ = nullptr;
};
