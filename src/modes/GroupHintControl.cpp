/*
 * Pairs the artifact's elements with the children of "groups" by position and puts a group picture
 * into each. cancel finds the same children again and empties them, so the control keeps no list
 * of what it placed.
 */
#include "modes/GroupHintControl.h"

#include "model/LogicElementInfo.h"
#include "modes/IArtifactsLayout.h"
#include "screens/GroupImage.h"

GroupHintControl::GroupHintControl(IArtifactsLayout* owner) : ArtHintControl(owner, kGood) {}

Widget* GroupHintControl::findGroups() const
{
    IArtifactsLayout* owner = getOwner();
    Widget* screen = owner != nullptr ? owner->getLayout() : nullptr;
    return screen != nullptr ? screen->findChild("groups", true) : nullptr;
}

void GroupHintControl::apply()
{
    Widget* groups = findGroups();
    if (groups == nullptr)
        return;
    std::vector<std::string> names = collectArtifactElements(getOwner());
    std::vector<Widget*> places(groups->getChildren().begin(), groups->getChildren().end());
    for (size_t i = 0; i < names.size() && i < places.size(); ++i) {
        Widget* place = places[i];
        LogicElementInfo* record = findDiscovered(names[i]);
        // A skipped name still uses up its position, so the later pictures stay with their own
        // elements.
        if (place == nullptr || record == nullptr)
            continue;
        // Clearing first keeps a repeated use from stacking pictures.
        place->removeAllChildren();
        auto* picture = new GroupImage(record->getGroup(), record->getGroup());
        picture->setShowBadge(false);
        // Owned by the place, the picture goes when removeAllChildren runs in cancel or in the
        // next use.
        picture->setOwnedByParent(true);
        picture->setSize(place->getBounds());
        picture->willAppear();
        place->addChild(picture, 0, true);
    }
    consumeOne();
}

void GroupHintControl::cancel()
{
    Widget* groups = findGroups();
    if (groups == nullptr)
        return;
    for (Widget* place : groups->getChildren()) {
        if (place != nullptr)
            place->removeAllChildren();
    }
}
