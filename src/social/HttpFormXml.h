#pragma once

class HttpForm;
class TiXmlElement;

// The stored form of a queued statistics request: attributes "name" and
// "method", then the children "IDs" (one "ID" per field name), "Values" (one
// "Val" per field value, same order) and "Action" (the request text). The
// listener and extra headers are not stored. A text that XML would not give
// back as it is (control bytes, spaces at an end or in a row) is stored as
// Base64 with encoding="base64" on its element, so every form reads back as
// it was queued; files without that attribute read as before.
void writeHttpFormXml(const HttpForm& form, TiXmlElement* element);
// Reads a form written by writeHttpFormXml into `form` (its fields replaced).
// False for a null element; missing "IDs" or "Values" give a form without
// fields, and names without values (or values without names) are dropped.
bool readHttpFormXml(HttpForm& form, const TiXmlElement* element);
