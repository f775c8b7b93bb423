/*
 * Passes its draw call to the screen while the weak link still resolves.
 */
#include "screens/GroupsDrawer.h"

#include "screens/LayoutGroups.h"

GroupsDrawer::GroupsDrawer(LayoutGroups* screen) : Widget("groupsdrawer"), screen_(screen)
{
}

void GroupsDrawer::draw()
{
    if (LayoutGroups* screen = screen_.get())
        screen->drawGroups();
}
