#pragma once

// Enters the teaser layouts' widget classes into the object factory ("ElementImage"
// only here). Runs its registrations once per process.
void registerTeaserWidgetClasses();
