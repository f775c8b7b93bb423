#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ofxHttpEventListener;

// One queued request: a URL, fields and how to send them.
class HttpForm {
public:
    // Method bits: the fields go into the URL query, and/or into a POST body.
    // 0 sends a plain GET of the action and ignores the fields.
    static constexpr int kFieldsInQuery = 1;
    static constexpr int kFieldsInPostBody = 2;

    // Appends one field; names may repeat. Names and values are sent exactly
    // as given: whoever builds the form encodes what needs it.
    void addFormField(const std::string& fieldName, const std::string& value);

    std::vector<std::string> fieldNames;
    std::vector<std::string> fieldValues;
    int method = 0;
    std::string action;  // the request URL
    std::string name;    // a label kept with the form; not sent
    ofxHttpEventListener* listener = nullptr;  // not owned; may be null
    uint64_t listenerTicket = 0;  // the listener's ticket, set when the form is queued
};
