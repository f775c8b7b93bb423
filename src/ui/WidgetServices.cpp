#include "ui/WidgetServices.h"

namespace {

WidgetServices* installedWidgetServices = nullptr;

} // namespace

WidgetServices* WidgetServices::instance()
{
    return installedWidgetServices;
}

void WidgetServices::setInstance(WidgetServices* services)
{
    installedWidgetServices = services;
}
