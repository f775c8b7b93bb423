/*
 * Compares the artifact's element names with what the slots hold, then draws one of the names left
 * over and one of the empty slots at random.
 */
#include "modes/ElementHintControl.h"

#include "modes/Artifact.h"
#include "modes/ElementSlot.h"
#include "modes/IArtifactsLayout.h"
#include "screens/ElementImage.h"

#include <algorithm>
#include <cstdlib>

ElementHintControl::ElementHintControl(IArtifactsLayout* owner) : ArtHintControl(owner, kGood) {}

void ElementHintControl::apply()
{
    setActive(false);
    IArtifactsLayout* owner = getOwner();
    Artifact* artifact = owner != nullptr ? owner->getArtifact() : nullptr;
    if (artifact == nullptr)
        return;
    std::vector<ElementSlot*> slots = owner->getSlots();
    std::vector<std::string> names = artifact->getElements();
    std::vector<size_t> empty;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (Widget* element = slots[i]->getElement()) {
            auto match = std::find(names.begin(), names.end(), element->getName());
            // Each filled slot strikes out one occurrence only: with A, A, B wanted and one A
            // placed, A and B are left. A wrong element strikes out nothing, so its slot is simply
            // not available.
            if (match != names.end())
                names.erase(match);
        } else {
            empty.push_back(i);
        }
    }
    if (empty.empty() || names.empty())
        return;
    std::string name = names[static_cast<unsigned>(std::rand()) % static_cast<unsigned>(names.size())];
    size_t slot = empty[static_cast<unsigned>(std::rand()) % static_cast<unsigned>(empty.size())];
    LogicElementInfo* record = findDiscovered(name);
    // Without a record no picture can be made; leaving before consumeOne keeps the unit.
    if (record == nullptr)
        return;
    slots[slot]->setElement(new ElementImage(record, name));
    consumeOne();
}
