#pragma once

#include "core/FactoryObject.h"

class Config;

// The product object: what is particular to the product (its screens, widgets,
// artifacts, planet and tutorials). One is installed at set-up and found through
// `getCurrent`.
class IZembleGame : public im::FactoryObject {
public:
    // An installed object that is destroyed leaves the holder empty.
    ~IZembleGame() override;

    // Once, right after the object is installed.
    virtual void init() = 0;
    // When the application is destroyed.
    virtual void shutdown() = 0;
    // After the local-notification plan scheduled its notifications.
    virtual void afterNotificationPlan() = 0;
    virtual bool hasPlanetNews();
    // Right after init, with the configuration store.
    virtual void afterSetup(Config* config);
    // After a reaction on the game screens.
    virtual void updateArtifacts();
    // Recomputes which artifacts have become available and, when some are
    // new, sends "NEW_ARTIFACTS" with their count; nothing here.
    virtual void announceNewArtifacts() {}

    // The installed object, or null.
    static IZembleGame* getCurrent();
    // Installs `game` (or null). The holder owns what it holds: the object it
    // held before is deleted, unless it is the one being installed.
    static void setCurrent(IZembleGame* game);
};
