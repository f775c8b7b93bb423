#pragma once

#include "core/IReload.h"
#include "core/JTime.h"
#include "core/Singleton.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"

#include <string>
#include <vector>

class ATutorial;

// Keeps the screen-bound tutorials: activates those of the screen that
// becomes current, deactivates the others, ticks them all, and keeps their
// completion in "tutorials_save.xml" in the documents folder. Owns the
// tutorials it is given. Main thread only.
class TurorialMng : public Singleton<TurorialMng>, public IReload {
public:
    static constexpr const char* kSaveFile = "tutorials_save.xml";

    TurorialMng();
    ~TurorialMng() override;

    // Takes the tutorial; null or one already listed is ignored.
    void add(ATutorial* tutorial);
    ATutorial* findById(const std::string& id) const;
    const std::vector<ATutorial*>& getTutorials() const { return tutorials_; }

    // Ticks every tutorial, active or not, in list order.
    void update(const JTime& elapsed);
    // Activates the tutorials of the screen, deactivates the others.
    void onLayoutChanged(const std::string& layout);

    // Writes every tutorial's element; the file is replaced whole. A failed
    // write is logged once; the tutorials' state waits in memory.
    void save();
    // Writes the file again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    // Reads the file; a missing or damaged file changes nothing.
    void load();
    // The tutorials from the text of a save (what `load` does with the file).
    void loadText(const std::string& text, const std::string& source);
    // The text `save` writes.
    std::string saveText() const;

    // Every tutorial reset, then the active count set to 0.
    void reset();
    // After a cloud download: reset, then load.
    void reload() override;
    // Deletes every tutorial without calling a hook; nothing is active after it.
    void clear();

    static std::string getSavePath();

private:
    std::vector<ATutorial*> tutorials_;
    WriteRetry saveRetry_{"tutorials"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
