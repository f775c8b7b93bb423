#pragma once

#include <string>

// The kit's accessors of the platform's folders: the documents folder the
// program was given (no trailing "/").
std::string ofxiPhoneGetDocumentsDirectory();
void ofxiPhoneSetDocumentsDirectory(const std::string& folder);
