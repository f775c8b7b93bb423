#pragma once

#include <map>
#include <set>
#include <string>

class JMessageBox;

// Keeps built message boxes for reuse, by layout file name, so that a box is
// read from its layout file once and shown many times. A box is either free or
// in use, never both; the manager owns every box it holds. Boxes come back to
// the free pool by themselves when they have disappeared. Main thread only.
class JMessageBoxManager {
public:
    using PoolMap = std::map<std::string, std::set<JMessageBox*>>;

    JMessageBoxManager();
    // Deletes every box, free or in use.
    ~JMessageBoxManager();
    JMessageBoxManager(const JMessageBoxManager&) = delete;
    JMessageBoxManager& operator=(const JMessageBoxManager&) = delete;

    // A free box of that layout file, else a new one; it is in use from now on
    // and its dialog id is cleared.
    JMessageBox* spawn(const std::string& layoutFile);
    // A box in use under its own layout file becomes free; anything else is
    // left alone.
    void release(JMessageBox* box);
    // Deletes every box of the map and empties it.
    static void deleteAll(PoolMap& pool);
    // deleteAll on the free boxes: shown and queued boxes are in use and stay.
    void deleteFree() { deleteAll(free_); }

    const PoolMap& getFree() const { return free_; }
    const PoolMap& getInUse() const { return inUse_; }

private:
    PoolMap free_;
    PoolMap inUse_;
};
