#pragma once

#include <string>
#include <vector>

class ofxDirListDelegate;

// Lists the names in one folder: not recursive, names beginning with "." left
// out, sorted byte-wise so every machine lists alike.
class ofxDirList {
public:
    // The names in `path`; empty (with a log line) when the folder cannot be opened.
    static std::vector<std::string> listDir(const std::string& path);
    // Lists `path` and hands the names to the delegate before returning; gives
    // their count.
    static int listWithDelegate(const std::string& path, ofxDirListDelegate* delegate);
};
