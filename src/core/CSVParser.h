#pragma once

#include <memory>
#include <string>

class CSVParserCore;

// Reads comma-separated tables into rows of string cells: quoted cells may hold
// separators, line feeds and doubled quotes; carriage returns are dropped.
class CSVParser {
public:
    CSVParser(char separator = ',', char quote = '"');
    ~CSVParser();
    CSVParser(const CSVParser&) = delete;
    CSVParser& operator=(const CSVParser&) = delete;

    // Replaces the rows with those of `text`.
    void parseString(const std::string& text);
    // Reads a bundle file through the Device and parses its text; an unreadable
    // file parses as an empty text.
    void parseFile(const std::string& path);

    int getRowCount() const;
    // 0 for a row out of range.
    int getColumnCount(int row) const;
    // The largest cell count of all rows.
    int getMaxColumnCount();
    // The empty text for a cell out of range.
    const std::string& getCell(int column, int row) const;

private:
    char separator_;
    char quote_;
    std::unique_ptr<CSVParserCore> core_;
};
