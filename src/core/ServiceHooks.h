#pragma once

#include "utils/ofUtils.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

class Config;
class ElementImagesManager2;
class FontManager;
class GroupImagesManager;
class ImageManager;
class Localization;
class MessageQueue;
class MusicManager;
class ScalingFont;
class SoundManager;
class ofRectangle;
// Classes of the layers above, only passed back to the program (opaque here).
class SocialHandler;
class VideoPlaybackDelegate;

// What the foundation and service layers (the kit, core, platform, resources,
// graphics) ask of the program above them. The program installs one object
// of this kind (or of a table that extends it) at start-up, before any thread
// starts, and removes it at shut-down, after the last is joined. Every member
// has a safe answer for a program that installed none, so a lower layer works
// alone in tests. Members are grouped by concern.
class ServiceHooks {
public:
    virtual ~ServiceHooks() = default;

    // The running program's configuration, named message lists and sounds.
    virtual Config* getConfig() const { return nullptr; }
    virtual MessageQueue* getMessageQueue() const { return nullptr; }
    virtual SoundManager* getSoundManager() const { return nullptr; }
    // The music player; null without a program.
    virtual MusicManager* getMusicManager() const { return nullptr; }
    // Whether a configuration store read from the user file is of the old
    // format the save converters take over; none is without a program.
    virtual bool isOldConfig(Config* parsed) const { (void)parsed; return false; }

    // Whether the program's set-up has completed; false without a program.
    // Any thread.
    virtual bool isSetupComplete() const { return false; }

    // The running program's caches and registries of pictures and fonts.
    virtual ImageManager* getImageManager() const { return nullptr; }
    virtual FontManager* getFontManager() const { return nullptr; }
    virtual ElementImagesManager2* getElementImagesManager() const { return nullptr; }
    virtual GroupImagesManager* getGroupImagesManager() const { return nullptr; }

    // Folders. The data path of a relative path (the path itself without a
    // program); the documents path of one (the path itself); the data path of
    // an image of a resolution class (the path itself without a program).
    virtual std::string getDataPath(const std::string& relative) const { return relative; }
    // The data folder itself, kept by the program (an empty text without one).
    virtual const std::string& getDataRoot() const;
    virtual std::string getDocumentsPath(const std::string& relative) const { return relative; }
    virtual std::string getResolutionPath(const std::string& relative, int resolutionClass) const
    {
        (void)resolutionClass;
        return relative;
    }
    // The string at a dotted key path of a property-list file of the data
    // folder; empty without a program.
    virtual std::string getPlistValue(const std::string& file, const std::string& keyPath) const
    {
        (void)file;
        (void)keyPath;
        return std::string();
    }

    // The program's clock: wall-clock seconds as the frame took them (the
    // kit's wall clock, which a fixed-step run fixes, without a program).
    virtual int64_t getCurrentTime() const { return static_cast<int64_t>(ofGetSystemTime() / 1000ULL); }

    // Texts. The program's localisation (null without one); the text of a key
    // in it (the key itself without one); the number of languages it finds.
    virtual Localization* getLocalization() const { return nullptr; }
    virtual std::string localize(const std::string& key) const { return key; }
    virtual unsigned long getLanguagesCount() const { return 0; }
    // Lays out and draws a word-wrapped text in a box at once; nothing is
    // drawn without a program.
    virtual void drawWrappedText(ScalingFont& font, const ofRectangle& box, const std::string& text,
                                 uint32_t colour, int lineHeight) const
    {
        (void)font;
        (void)box;
        (void)text;
        (void)colour;
        (void)lineHeight;
    }

    // The markings the game shows on element pictures: kNoPairMark while it
    // marks elements that have no pair left, kFinalMark while it marks final
    // ones; none without a game.
    static constexpr unsigned kNoPairMark = 1;
    static constexpr unsigned kFinalMark = 2;
    virtual unsigned getElementMarks() const { return 0; }
    // Whether there is a current package and it is finished; false without a game.
    virtual bool isCurrentGameOver() const { return false; }

    // Focus and launch sources: why the program is about to lose the focus;
    // how it was launched (a local notification, a remote payload, neither).
    // No-ops without a program.
    virtual void setLostFocusType(unsigned value) { (void)value; }
    virtual void markLaunchedFromLocalNotification() {}
    virtual void handleLaunchNotification(const std::string& payload) { (void)payload; }
    virtual void clearLaunchSource() {}

    // The social login's handler of a request: its liveness token (null: the
    // handler counts as gone), the login's outcomes, its request's action and
    // its end. Nothing without a program.
    virtual std::shared_ptr<const bool> socialHandlerLiveness(SocialHandler* handler) const
    {
        (void)handler;
        return nullptr;
    }
    virtual void socialLoginConnected(SocialHandler* handler) { (void)handler; }
    virtual void socialLoginFailed(SocialHandler* handler) { (void)handler; }
    virtual std::string socialHandlerAction(SocialHandler* handler) const { (void)handler; return std::string(); }
    virtual void finishSocialHandler(SocialHandler* handler) { (void)handler; }
    // Whether the player is logged in to the social network; false without a program.
    virtual bool isSocialNetworkConnected(const std::string& network) const
    {
        (void)network;
        return false;
    }
    // Whether the rewards platform's client is active (started, enabled, with
    // rewards to offer); false without a program.
    virtual bool isRewardsPlatformActive() const { return false; }

    // A played video's delegate: its liveness token (null: the delegate counts
    // as gone), the start and the end of the video. Nothing without a program.
    virtual std::shared_ptr<const bool> videoDelegateLiveness(VideoPlaybackDelegate* delegate) const
    {
        (void)delegate;
        return nullptr;
    }
    virtual void videoStarted(VideoPlaybackDelegate* delegate) { (void)delegate; }
    virtual void videoFinished(VideoPlaybackDelegate* delegate, bool closedByUser)
    {
        (void)delegate;
        (void)closedByUser;
    }

    // The installed object (not owned); null before one is installed.
    static ServiceHooks* instance();
    static void setInstance(ServiceHooks* hooks);
};
