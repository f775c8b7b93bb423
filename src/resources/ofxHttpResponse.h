#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One HTTP reply as handed to a listener.
class ofxHttpResponse {
public:
    int32_t status = 0;              // the reply's status; 400 when there was no HTTP reply
    std::string reasonForStatus;     // the status's reason phrase, or the error text on failure
    std::string responseBody;        // the body bytes unchanged (may hold zero bytes)
    std::string contentType;         // the "Content-Type" header, empty when absent
    std::string url;                 // the URL of the reply; a failed form's action
    std::vector<unsigned char> binaryResponseBody;  // the same bytes as responseBody
};
