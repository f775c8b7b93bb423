#pragma once

#include <string>
#include <utility>
#include <vector>

// The choices that fit the bundle to the screen before any layout loads: the
// aspect folder (the design size), the image resolution folder with its
// fall-backs, and the per-device list of images to shrink. Pure functions over
// folder listings and file texts; `Application` reads the files.

struct AspectFolderChoice {
    bool found = false;
    std::string name;
    unsigned width = 0;  // design size, 0 when the name gives none
    unsigned height = 0;
};

struct ResolutionFolderChoice {
    bool found = false;
    std::string name;
    unsigned width = 0;
    unsigned height = 0;
    float pixelScale = 1.0f; // min(w / W, h / H)
};

struct FallbackEntry {
    std::string folder;
    float upscale = 1.0f;
};

// Reads a folder name "%ux%u" that begins with a digit.
bool screenFolderSize(const std::string& name, unsigned& width, unsigned& height);

// The aspect folder closest to the screen's aspect; among equal deviations the
// smaller ratio on a portrait screen, the larger otherwise.
AspectFolderChoice chooseAspectFolder(const std::vector<std::string>& entries, float screenWidth, float screenHeight);

// The smallest resolution folder of the design aspect that covers the screen's
// pixel area, else the largest of them.
ResolutionFolderChoice chooseResolutionFolder(const std::vector<std::string>& entries, unsigned designWidth,
                                              unsigned designHeight, float screenWidth, float screenHeight);

// The "Resolution" entries of a "fallback.xml" text, in document order.
std::vector<FallbackEntry> parseFallbackList(const std::string& xmlText);

// Splits a trimmed line at its last space or tab; false when it has none.
bool splitAtLastBlank(const std::string& line, std::string& first, std::string& second);

// The file named for `device` in a "shrink_images_devices.txt" text, or "".
std::string findShrinkListFile(const std::string& text, const std::string& device);

// The (image, factor) pairs of a device's shrink list text.
std::vector<std::pair<std::string, float>> parseShrinkList(const std::string& text);
