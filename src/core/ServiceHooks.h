#pragma once

class Config;
class ElementImagesManager2;
class FontManager;
class GroupImagesManager;
class ImageManager;
class MessageQueue;
class SoundManager;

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

    // The running program's caches and registries of pictures and fonts.
    virtual ImageManager* getImageManager() const { return nullptr; }
    virtual FontManager* getFontManager() const { return nullptr; }
    virtual ElementImagesManager2* getElementImagesManager() const { return nullptr; }
    virtual GroupImagesManager* getGroupImagesManager() const { return nullptr; }

    // The installed object (not owned); null before one is installed.
    static ServiceHooks* instance();
    static void setInstance(ServiceHooks* hooks);
};
