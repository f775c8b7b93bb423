/*
 * Ties layout tags to the classes the object factory creates for them and sets how an Artifact is
 * written as text. It has to run before the factory is asked for one of these tags.
 */
#include "modes/ModeClasses.h"

#include "core/EventValue.h"
#include "core/Factory.h"
#include "modes/Artifact.h"
#include "modes/ArtifactSubmit.h"
#include "modes/ArtifactsDesc.h"
#include "modes/ArtifactsLandscapeLayout.h"
#include "modes/ArtifactsPortraitLayout.h"
#include "modes/ArtifactsMenu.h"
#include "modes/CommodityArtHint1.h"
#include "modes/CommodityArtHint2.h"
#include "modes/CommodityArtHint3.h"
#include "modes/ElementSlot.h"
#include "modes/Layout20thProgress.h"
#include "modes/LayoutOrinVsVaskProgress.h"
#include "modes/LayoutPrincessProgress.h"
#include "modes/LayoutQADProgress.h"
#include "modes/LayoutSantaProgress.h"
#include "modes/LayoutSurvivorProgress.h"
#include "modes/CommodityUndo.h"
#include "modes/PuzzleGame.h"
#include "modes/PuzzleLayout.h"
#include "modes/PuzzlePortraitLayout.h"
#include "modes/PuzzleUndoWidget.h"
#include "modes/UndoLayout.h"

namespace mode_classes_detail {

// An artifact appears in the trace as its id.
std::string artifactText(const Artifact& artifact)
{
    return artifact.getId();
}

} // namespace mode_classes_detail

void registerModeClasses()
{
    // The string is what a layout writes and the second argument is the C++ class. The class can
    // be renamed while the string stays; a changed string no longer matches the layouts that use
    // it.
    IM_FACTORY_REGISTER("ElementSlot", ElementSlot);
    IM_FACTORY_REGISTER("ArtifactSubmit", ArtifactSubmit);
    IM_FACTORY_REGISTER("ArtifactsMenu", ArtifactsMenu);
    // The first two hint tags equal kGood of FiftyFiftyHintControl and GroupHintControl, so tag
    // and constant must change together. Those controls, whose constructors take an owner, are not
    // registered here themselves.
    IM_FACTORY_REGISTER("ha_fifty_fifty", CommodityArtHint1);
    IM_FACTORY_REGISTER("ha_show_group", CommodityArtHint2);
    IM_FACTORY_REGISTER("ha_show_ele", CommodityArtHint3);

    // The artifact screens.
    IM_FACTORY_REGISTER("ArtifactsLandscapeLayout", ArtifactsLandscapeLayout);
    IM_FACTORY_REGISTER("ArtifactsPortraitLayout", ArtifactsPortraitLayout);
    IM_FACTORY_REGISTER("ArtifactsDesc", ArtifactsDesc);
    // A plain function pointer, so the text can depend only on the artifact passed in.
    EventValue::setObjectText<Artifact>(&mode_classes_detail::artifactText);

    // Puzzles.
    IM_FACTORY_REGISTER("PuzzleGame", PuzzleGame);
    // A second tag for the same class; layouts may use either.
    IM_FACTORY_REGISTER("puzzle", PuzzleGame);
    IM_FACTORY_REGISTER("undo1", CommodityUndo);
    IM_FACTORY_REGISTER("PuzzleUndoWidget", PuzzleUndoWidget);
    IM_FACTORY_REGISTER("PuzzleLayout", PuzzleLayout);
    IM_FACTORY_REGISTER("PuzzlePortraitLayout", PuzzlePortraitLayout);
    IM_FACTORY_REGISTER("UndoLayout", UndoLayout);

    // The event progress screens.
    IM_FACTORY_REGISTER("LayoutSantaProgress", LayoutSantaProgress);
    // The progress screens have constructors without arguments and read the current game in
    // willAppear, so creating one does not need a game yet.
    IM_FACTORY_REGISTER("LayoutPrincessProgress", LayoutPrincessProgress);
    IM_FACTORY_REGISTER("LayoutOrinVsVaskProgress", LayoutOrinVsVaskProgress);
    IM_FACTORY_REGISTER("LayoutQADProgress", LayoutQADProgress);
    IM_FACTORY_REGISTER("LayoutSurvivorProgress", LayoutSurvivorProgress);
    IM_FACTORY_REGISTER("Layout20thProgress", Layout20thProgress);
}
