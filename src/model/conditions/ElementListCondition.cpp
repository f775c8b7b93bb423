#include "model/conditions/ElementListCondition.h"

#include "core/CSVParser.h"

#include <tinyxml.h>

namespace Conditions {

void ElementListCondition::load(const TiXmlElement* element)
{
    elements_.clear();
    const char* names = element != nullptr ? element->Attribute("elements") : nullptr;
    if (names != nullptr) {
        CSVParser parser(',', '"');
        parser.parseString(names);
        // As many names as the widest row has cells; missing cells are empty.
        int columns = parser.getMaxColumnCount();
        for (int column = 0; column < columns; ++column)
            elements_.push_back(parser.getCell(column, 0));
    }
    LogicCondition::load(element);
}

} // namespace Conditions
