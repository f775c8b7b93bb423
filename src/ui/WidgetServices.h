#pragma once

#include "core/ServiceHooks.h"

#include <cstdint>
#include <string>

class DialogDelegate;
class JMessageBox;
class LayoutManager;
class Localization;
class MusicManager;
class QuoteManager;
class Widget;
class ofPoint;
struct PackageReading;

// What the toolkit (widgets, layouts, dialogs, animation) asks of the running
// program (its caches, registries and screens), answered by the program above
// the toolkit, which installs one object of this kind (or of a table that
// extends it). Every answer may be null; each member has a safe answer for a
// program that installed none. Main thread only.
class DialogManager;

class WidgetServices : public ServiceHooks {
public:
    // Screens and layouts.
    virtual LayoutManager* getLayoutManager() const { return nullptr; }
    // The screen shown and in use; null without one.
    virtual Widget* getCurrentScreen() const { return nullptr; }
    // The root drawn over every screen.
    virtual Widget* getOverlayRoot() const { return nullptr; }
    // The full path of a file named below the chosen aspect folder; the name itself without a program.
    virtual std::string getAspectPath(const std::string& relative) const { return relative; }
    // Whether dialogs may come up now; false without a program.
    virtual bool canShowDialogs() const { return false; }
    // Offers to leave the program (its exit box); nothing without a program.
    virtual void showExitGameBox() {}
    // A page over the game (the rewards page) holds new dialogs back; false without a program.
    virtual bool holdsDialogsBack() const { return false; }
    // The queue of dialogs shown over every screen; null without a program.
    virtual DialogManager* getDialogManager() const { return nullptr; }

    // Touches.
    // The last single touch, in design units; false (and `point` untouched) without a program.
    virtual bool getLastTouch(ofPoint& /*point*/) const { return false; }
    // Presses and lifts the program's touch at a point of the screen, as a real tap; nothing without a program.
    virtual void tapScreen(const ofPoint& /*point*/) {}

    // Music, texts and quotes.
    // The quotes and messages of the current language; null before they load.
    virtual QuoteManager* getQuoteManager() const { return nullptr; }

    // Message boxes.
    // Queues a message box of the program over every screen (keys; a second
    // caption shows "left" and "right", one only "middle"); null when none can be shown.
    virtual JMessageBox* showMessageBox(DialogDelegate* /*delegate*/, uint64_t /*tag*/, const std::string& /*text*/,
                                        const std::string& /*firstCaption*/, const std::string& /*secondCaption*/)
    {
        return nullptr;
    }

    // Packages and goods, as the counters and badges read them.
    // The package of the name, or the current one for an empty name; false (and `out` as made) without one.
    virtual bool readPackage(const std::string& /*name*/, PackageReading& /*out*/) const { return false; }
    // The value of a property of the current package; false without a current package or the property.
    virtual bool readCurrentPackageProperty(const std::string& /*name*/, std::string& /*value*/) const
    {
        return false;
    }
    // How many packages of the game type have their "new" mark set; 0 without a program.
    virtual int countNewPackages(const std::string& /*gameType*/) const { return 0; }
    // The amount of the good of the name; false (and `amount` untouched) when the good does not exist.
    virtual bool readGoodAmount(const std::string& /*good*/, uint64_t& /*amount*/) const { return false; }

    // Offers and in-app products.
    // Whether an automatic offer or an in-app bonus time runs now; false without a program.
    virtual bool hasRunningOffers() const { return false; }
    // Whether the starter kit is on offer; false without a program.
    virtual bool isStarterKitOffered() const { return false; }
    // The key of the in-app product of a store id; empty when there is none.
    virtual std::string getInAppKeyOfStoreId(const std::string& /*storeId*/) const { return std::string(); }
    // Whether the in-app product of the key has a promotion bonus now; false without one.
    virtual bool hasInAppBonus(const std::string& /*key*/) const { return false; }

    // The installed object (not owned); null before one is installed.
    // Installing it installs it as the layers' below too.
    static WidgetServices* instance();
    static void setInstance(WidgetServices* services);

    // The installed services' image cache; null without them.
    static ImageManager* imageCache();
};
