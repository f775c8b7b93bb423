#pragma once

// Enters the skeleton widget ("SkeletonWidget") into the object factory.
void registerSpineClasses();
