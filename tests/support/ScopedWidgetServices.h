#pragma once

#include "core/ServiceHooks.h"
#include "ui/WidgetServices.h"

// Installs toolkit services for its lifetime; the ones installed before (of
// the toolkit and of the layers below) come back when it goes.
class ScopedWidgetServices {
public:
    explicit ScopedWidgetServices(WidgetServices* services)
        : previousHooks_(ServiceHooks::instance()), previous_(WidgetServices::instance())
    {
        WidgetServices::setInstance(services);
    }
    ~ScopedWidgetServices()
    {
        WidgetServices::setInstance(previous_);
        ServiceHooks::setInstance(previousHooks_);
    }
    ScopedWidgetServices(const ScopedWidgetServices&) = delete;
    ScopedWidgetServices& operator=(const ScopedWidgetServices&) = delete;

private:
    ServiceHooks* previousHooks_;
    WidgetServices* previous_;
};
