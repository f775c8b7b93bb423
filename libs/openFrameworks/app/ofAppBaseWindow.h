#pragma once

// Base of the kit's windows.
class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;
};
