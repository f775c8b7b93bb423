#include "screens/ScreenServices.h"

ScreenServices* ScreenServices::instance()
{
    return dynamic_cast<ScreenServices*>(WidgetServices::instance());
}
