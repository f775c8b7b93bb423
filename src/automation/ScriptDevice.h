#pragma once

// The script's "device" lines: the device services a player reaches through
// the game, driven directly (`device open NAME`, `device mail TO SUBJECT BODY`,
// `device notify TEXT ACTION SECONDS`).
namespace ScriptDevice {

void install();

} // namespace ScriptDevice
