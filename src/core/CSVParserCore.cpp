/*
 * Runs the reading machine: each character goes to the current state, which may add cells or rows
 * here and returns the state for the next character. Both state objects live as long as the core
 * and are reused for all cells.
 */
#include "core/CSVParserCore.h"

#include "core/CSVParserStateOutside.h"
#include "core/CSVParserStateText.h"

CSVParserCore::CSVParserCore(char separator, char quote) : separator_(separator), quote_(quote)
{
    states_[Outside] = std::make_unique<CSVParserStateOutside>(*this);
    states_[Text] = std::make_unique<CSVParserStateText>(*this);
    current_ = states_[Outside].get();
}

CSVParserCore::~CSVParserCore() = default;

void CSVParserCore::reset()
{
    rows_.clear();
    maxColumns_ = 0;
    current_ = states_[Outside].get();
}

void CSVParserCore::feed(const std::string& text)
{
    for (char c : text)
        current_ = current_->process(c);
    // The end mark closes a cell that no separator or line feed has ended, such as the "b" of
    // "a,b".
    current_ = current_->process('\0');
}

void CSVParserCore::addCell(std::string cell)
{
    if (rows_.empty())
        rows_.emplace_back();
    rows_.back().push_back(std::move(cell));
}

void CSVParserCore::startRow()
{
    rows_.emplace_back();
}

int CSVParserCore::maxColumnCount()
{
    // Zero means not yet counted, which is why `reset` must clear the cached value.
    if (maxColumns_ == 0) {
        for (const auto& row : rows_)
            if (static_cast<int>(row.size()) > maxColumns_)
                maxColumns_ = static_cast<int>(row.size());
    }
    return maxColumns_;
}
