#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace skel {

class AtlasPage;

// Files larger than this are refused by the readers.
constexpr std::size_t kMaxFileBytes = 8u * 1024u * 1024u;

// The hooks the runtime calls for files and page textures. The widget sets
// them; until then files are read from disk and pages get no texture.
struct Hooks {
    // Reads the whole file into `out`; false when it cannot be read.
    std::function<bool(const std::string& path, std::string& out)> readFile;
    // Gives the page its texture (the page path is the atlas folder + the page name).
    std::function<void(AtlasPage& page, const std::string& path)> createTexture;
    // Frees the page's texture.
    std::function<void(AtlasPage& page)> disposeTexture;
};

void setHooks(Hooks hooks);
const Hooks& hooks();
// Reads a file through the hook; refuses files over kMaxFileBytes (one log line).
bool readFile(const std::string& path, std::string& out);

// Whether the y axis points down on screen (process-wide; default false).
void setYDown(bool yDown);
bool isYDown();

} // namespace skel
