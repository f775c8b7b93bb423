#pragma once

#include "core/ServiceHooks.h"

// The foundation's and services' hooks with every default answer, installed
// for its lifetime; the hooks installed before come back at its end. Tests
// derive from it and override what they need.
class NullServiceHooks : public ServiceHooks {
public:
    NullServiceHooks() : previous_(ServiceHooks::instance()) { ServiceHooks::setInstance(this); }
    ~NullServiceHooks() override { ServiceHooks::setInstance(previous_); }
    NullServiceHooks(const NullServiceHooks&) = delete;
    NullServiceHooks& operator=(const NullServiceHooks&) = delete;

private:
    ServiceHooks* previous_;
};
