#pragma once

#include "core/Singleton.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "planet/PlanetElement.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Game;
class IPlanetControl;
class TiXmlDocument;
class Widget;
class ofPoint;

// The planet's model: every layer of the planet file named after an element
// of the main package chain is a planet element, opened when the player has
// it in the unlocked packages up to the current one and shown once its
// appearance was played. The shown times are kept in "planet_save.xml".
// Made by the game at start-up, after the game flow has loaded (else on first
// use); main thread only.
class PlanetLogic : public Singleton<PlanetLogic> {
public:
    // Values as the C library's rand() gives them, 0 … 2^31 − 1.
    using RandomSource = std::function<int()>;
    using Elements = std::map<std::string, std::unique_ptr<PlanetElement>>;

    enum class ElementKind { All, Available, OpenedAvailable };

    static constexpr const char* kSaveFile = "planet_save.xml";
    static constexpr const char* kTutorialSaveFile = "tutorials_save.xml";

    // Reads the planet file, the main chain, the start elements and the save.
    PlanetLogic();
    // Frees the elements; saving is the owner's explicit step.
    ~PlanetLogic();

    PlanetElement* findElement(const std::string& id) const;
    const Elements& getElements() const { return elements_; }
    // Gives the element of the name (in any case) its picture.
    void registerImage(const std::string& name, Widget* image);

    // After a reaction of a main game: the opened flags again, and the save.
    void onReaction() { refreshOpened(true); }
    // A package was reset: its elements leave the planet (not while a quest
    // screen is current); the first package's reset also replays the intro.
    void onGameReset(Game* game);
    // Returns the non-initial opened elements of the names (any case) to not
    // opened and not shown; whether any changed.
    bool resetElements(const std::vector<std::string>& names);
    void refreshOpened(bool save);
    // Lower-cased names of the kind in the main chain's packages (only
    // unlocked ones when asked), up to the current package or the whole chain.
    static std::set<std::string> collectChainElements(ElementKind kind, bool unlockedOnly, bool wholeChain);

    PlanetElement* nextElementToShow() const;
    bool isIntroMode() const { return introMode_; }
    void setIntroMode(bool on);
    int countNewElements() const;
    int countDiscoveredElements() const;
    void hideDiscoveredElements();
    // Every opened element not yet shown is shown now; true when there was one.
    bool markAllShown();

    // The direction of every element's picture from the planet widget's centre.
    void placeElements(IPlanetControl& control);
    // Degrees in [0, 360) from straight up ((0, −1)) to the vector, clockwise
    // on the screen.
    static float placementAngle(const ofPoint& fromCentre);
    // Picks up to 1–3 opened elements within 10 degrees of the camera angle
    // (no wrap at 0/360) to appear again; never earth, fire or water.
    void selectIntroElements(float cameraAngle, const RandomSource& random = RandomSource());
    // The intro's selection limit from one random value: 1, 2 or 3.
    static int introLimit(int randomValue);

    // "planet elements=N opened=N new=N discovered=N intro=0|1" and a line end.
    std::string dumpSection() const;

    // Writes the planet save; a failed write is logged once and the shown
    // times wait in memory.
    void save();
    // Writes the save again when its last write failed and the pause after
    // that is over, or at once when the game ends or loses focus.
    void saveIfUnsaved(bool ending = false);
    void load();
    // The planet save's text.
    std::string saveText() const;
    // Reads showed times from a save's text; false (nothing read) when it is
    // no document.
    bool loadText(const std::string& text, const std::string& source);
    static std::string getSavePath();
    // The planet file of the first image resolution; empty without an image cache.
    static std::string getPlanetFilePath();
    // The lower-cased layer names of a planet file's text that are in `names`,
    // each once, in document order; false when the text has no "Layer".
    static bool planetElementIds(const std::string& text, const std::set<std::string>& names,
                                 std::vector<std::string>& ids);
    // Adds the elements, then makes the start names opened, shown at `now` and initial.
    void addElements(const std::vector<std::string>& ids, const std::vector<std::string>& startNames, int64_t now);

private:
    Elements elements_;
    bool introMode_ = false;
    WriteRetry saveRetry_{"planet"};
    // Its writes at frames, focus loss and quit, and after the folder is made again.
    WriteRegistry::Registration writes_;
};
