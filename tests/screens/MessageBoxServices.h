#pragma once

#include "application/ApplicationServices.h"
#include "core/ServiceHooks.h"
#include "model/ModelServices.h"
#include "screens/ScreenServices.h"
#include "ui/WidgetServices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class DialogDelegate;
class JMessageBox;

// The running application's services, but with message boxes answered by the
// test's function instead of queued (no function: no box can be shown).
// Installed for every layer while it lives; the services installed before
// come back when it goes.
class MessageBoxServices : public ApplicationServices {
public:
    using Shower = std::function<JMessageBox*(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                              const std::string& first, const std::string& second)>;

    explicit MessageBoxServices(Shower shower = nullptr)
        : shower_(std::move(shower)), previousHooks_(ServiceHooks::instance()),
          previousWidget_(WidgetServices::instance()), previousModel_(ModelServices::instance()),
          previousScreen_(ScreenServices::instance())
    {
        ScreenServices::setInstance(this);
    }
    ~MessageBoxServices() override
    {
        ScreenServices::setInstance(previousScreen_);
        ModelServices::setInstance(previousModel_);
        WidgetServices::setInstance(previousWidget_);
        ServiceHooks::setInstance(previousHooks_);
    }
    MessageBoxServices(const MessageBoxServices&) = delete;
    MessageBoxServices& operator=(const MessageBoxServices&) = delete;

    void setShower(Shower shower) { shower_ = std::move(shower); }

    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        return shower_ ? shower_(delegate, tag, text, firstCaption, secondCaption) : nullptr;
    }

private:
    Shower shower_;
    ServiceHooks* previousHooks_;
    WidgetServices* previousWidget_;
    ModelServices* previousModel_;
    ScreenServices* previousScreen_;
};
