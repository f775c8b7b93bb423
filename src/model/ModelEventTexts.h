#pragma once

// Gives the records that the packages send with their events (the package, an
// element, a group, a made reaction) their one-line text in the trace: the
// package name, the element or group name, and for a reaction its sources, its
// results (each joined by ",") and its use count. Fields holding spaces are
// quoted.
void registerModelEventTexts();
