/*
 * Keeps field names and values in two lists matched by index.
 */
#include "resources/HttpForm.h"

void HttpForm::addFormField(const std::string& fieldName, const std::string& value)
{
    fieldNames.push_back(fieldName);
    fieldValues.push_back(value);
}
