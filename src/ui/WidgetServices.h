#pragma once

#include "core/ServiceHooks.h"

class LayoutManager;
class Widget;

// What the toolkit (widgets, layouts, dialogs, animation) asks of the running
// program (its caches, registries and screens), answered by the program above
// the toolkit, which installs one object of this kind (or of a table that
// extends it). Every answer may be null. Main thread only.
class WidgetServices : public ServiceHooks {
public:
    // Screens and layouts.
    virtual LayoutManager* getLayoutManager() const { return nullptr; }
    // The screen shown and in use; null without one.
    virtual Widget* getCurrentScreen() const { return nullptr; }
    // The root drawn over every screen.
    virtual Widget* getOverlayRoot() const { return nullptr; }

    // The installed object (not owned); null before one is installed.
    // Installing it installs it as the layers' below too.
    static WidgetServices* instance();
    static void setInstance(WidgetServices* services);
};
