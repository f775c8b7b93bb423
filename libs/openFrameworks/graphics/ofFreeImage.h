#pragma once

// The process's FreeImage set-up. Only six formats ever decode: the library's
// own JPEG, PNG, J2K and JP2 codecs, then our WEBP and PVR plugins registered
// in that order. Every other format the library knows is disabled, and
// `isReadable` answers false for it whatever format detection says, so files
// of other formats never reach a decoder. The library's messages go to the log
// at OF_LOG_ERROR.
class ofFreeImage {
public:
    // Initialises the library once per process; safe from any thread.
    static void initialise();
    // Shuts the library down when it was initialised; nothing decodes after it.
    static void close();

    // The ids the library gave our plugins (-1 before initialisation).
    static int webpFormat();
    static int pvrFormat();
    // True for the six formats we decode.
    static bool isReadable(int format);
    // True for the library's own codecs, whose 24- and 32-bit pixels come in
    // B, G, R(, A) order on this machine.
    static bool isLibraryCodec(int format);
};

// Shuts FreeImage down; the kit's exit hook calls it.
void ofCloseFreeImage();
