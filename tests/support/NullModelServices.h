#pragma once

#include "core/ServiceHooks.h"
#include "model/ModelServices.h"
#include "ui/WidgetServices.h"

// The model's services with every default answer, installed (as the layers'
// below too) for its lifetime; the services installed before come back at its
// end. Tests derive from it and override what they need.
class NullModelServices : public ModelServices {
public:
    NullModelServices()
        : previousHooks_(ServiceHooks::instance()),
          previousWidgets_(WidgetServices::instance()),
          previousModel_(ModelServices::instance())
    {
        ModelServices::setInstance(this);
    }
    ~NullModelServices() override
    {
        ModelServices::setInstance(previousModel_);
        WidgetServices::setInstance(previousWidgets_);
        ServiceHooks::setInstance(previousHooks_);
    }
    NullModelServices(const NullModelServices&) = delete;
    NullModelServices& operator=(const NullModelServices&) = delete;

private:
    ServiceHooks* previousHooks_;
    WidgetServices* previousWidgets_;
    ModelServices* previousModel_;
};
