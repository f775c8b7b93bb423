#pragma once

#include <vector>

class AlphabetWidget;
class Artifact;
class ElementSlot;
class Widget;

// What the hint controls of the artifacts screen may ask of it: the artifact
// being assembled (null when none), its slots in order, its element list
// (null when the screen has none) and the screen itself, whose children the
// controls search.
class IArtifactsLayout {
public:
    virtual Artifact* getArtifact() = 0;
    virtual std::vector<ElementSlot*>& getSlots() = 0;
    virtual AlphabetWidget* getElementList() = 0;
    virtual Widget* getLayout() = 0;

protected:
    ~IArtifactsLayout() = default;
};
