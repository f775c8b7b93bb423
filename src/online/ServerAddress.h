#pragma once

#include <string>

// The address of the game's statistics and configuration server, from the
// setting ZEMBLE_ORIN_SERVER_URL: https, or http to the loopback host (the
// rule of the store service's address). Unset or refused: no server, and
// nothing is sent to one.
class ServerAddress {
public:
    // The checked address without a trailing "/"; "" (one log line) when
    // unset or refused.
    static std::string fromSettings();
    // The server's script "/zembleorin/stats.php" under the address; "" when
    // there is no server.
    static std::string scriptUrl();
};
