/*
 * Gives bounds-checked access to a table whose rows are built and kept by a `CSVParserCore`. The
 * core is created at the first parse, so before that the getters report an empty table.
 */
#include "core/CSVParser.h"

#include "core/CSVParserCore.h"
#include "core/StringUtils.h"

CSVParser::CSVParser(char separator, char quote) : separator_(separator), quote_(quote) {}

CSVParser::~CSVParser() = default;

void CSVParser::parseString(const std::string& text)
{
    if (!core_)
        core_ = std::make_unique<CSVParserCore>(separator_, quote_);
    // Without the reset, the new cells would be appended to the rows of the previous text.
    core_->reset();
    core_->feed(text);
}

int CSVParser::getRowCount() const
{
    return core_ ? static_cast<int>(core_->rows().size()) : 0;
}

int CSVParser::getColumnCount(int row) const
{
    if (!core_ || row < 0 || row >= getRowCount())
        return 0;
    return static_cast<int>(core_->rows()[static_cast<size_t>(row)].size());
}

int CSVParser::getMaxColumnCount()
{
    return core_ ? core_->maxColumnCount() : 0;
}

const std::string& CSVParser::getCell(int column, int row) const
{
    // `getColumnCount` gives 0 for a bad row, so this one test covers both indexes. A returned
    // cell reference lasts only until the next parse.
    if (column < 0 || column >= getColumnCount(row))
        return emptyString;
    return core_->rows()[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
