// Feeds texts to the CSV reader and the glyph set collector and reads every cell.
#include "core/CSVParser.h"
#include "core/CharsetRetriever.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CSVParser parser;
    parser.parseString(text);
    int rows = parser.getRowCount();
    int widest = parser.getMaxColumnCount();
    size_t bytes = 0;
    // Rows and columns both run from -1 up to the count itself, so the getters also meet indexes
    // just outside the table.
    for (int row = -1; row <= rows; ++row) {
        int columns = parser.getColumnCount(row);
        if (columns > widest)
            std::abort();
        for (int column = -1; column <= columns; ++column)
            bytes += parser.getCell(column, row).size();
    }
    // Cell text may not add up to more than the input, so a cell returned twice or made up can
    // show here.
    if (bytes > text.size())
        std::abort();

    CharsetRetriever charset;
    charset.addText(text);
    if (charset.toString().size() > text.size())
        std::abort();
    return 0;
}
