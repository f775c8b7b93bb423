#pragma once

// Enters the tutorial widgets into the object factory under their layout tags
// ("TutorialArrow", "TutorialHand"). Once per process.
void registerTutorialClasses();
// Enters the episode tutorial steps into the object factory under their
// condition class names. Once per process.
void registerTutorialConditions();
