#pragma once

#include <string>

// Push payloads are outside input: at most this many bytes ...
inline constexpr size_t kRemotePayloadMaxBytes = 4096;
// ... and this many levels of nested objects and arrays.
inline constexpr int kRemotePayloadMaxDepth = 16;

// Whether a payload is within the size and nesting bounds; one log line when not.
bool remotePayloadFits(const std::string& payload);

// The payload of a push message that arrived while the game runs, with the
// platform's alert text copied into the message parameter of a news or bonus
// message that has none, written back on one line. Any other payload comes
// back unchanged; one beyond the bounds comes back empty (dropped).
std::string normalizeRemoteNotificationPayload(const std::string& payload);
