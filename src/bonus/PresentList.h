#pragma once

#include "bonus/PresentInfo.h"

#include <string>
#include <vector>

// The presents of "data/present.xml" in file order, read on the first use and
// kept for the process's life. A file that cannot be read or parsed gives no
// presents.
class PresentList {
public:
    static PresentList& instance();
    // Forgets the list, so the next `instance` reads the file again (tests).
    static void reset();

    // Reads the presents of a file's text; false (and no presents) when it
    // does not parse.
    bool loadFromText(const std::string& text);

    const std::vector<PresentInfo>& getPresents() const { return presents_; }

private:
    std::vector<PresentInfo> presents_;
};
