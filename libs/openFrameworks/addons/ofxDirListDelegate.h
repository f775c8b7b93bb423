#pragma once

#include <string>
#include <vector>

// Receives the names a directory listing found.
class ofxDirListDelegate {
public:
    virtual ~ofxDirListDelegate() = default;
    virtual void onDirListed(const std::vector<std::string>& names) = 0;
};
