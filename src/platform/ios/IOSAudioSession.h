#pragma once

#include <string>

// The application's audio session: its category and whether it is active.
// Activating opens the mixer; when that fails the game goes on silent, with
// one line on the platform log.
class IOSAudioSession {
public:
    // "playback" on the first tablet model ("iPad1,1"), "ambient" on every other.
    static std::string categoryFor(const std::string& model);

    // Sets the category for the model and opens the mixer. False when the
    // mixer could not be opened.
    static bool activate(const std::string& model);
    // Closes the mixer. Call once no loader thread can start a sound any more.
    static void deactivate();

    static std::string category();
};
