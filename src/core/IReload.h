#pragma once

// An object whose state comes from files in the documents folder. Every such
// object is registered while it lives; `reloadAll` tells each of them, in the
// order of their construction, to read its files again.
class IReload {
public:
    IReload();
    virtual ~IReload();
    IReload(const IReload&) = delete;
    IReload& operator=(const IReload&) = delete;

    virtual void reload() = 0;

    // Calls `reload` on every registered object in registration order. Objects
    // registered during the walk are reached by it; objects removed before
    // their turn are not called.
    static void reloadAll();
};
