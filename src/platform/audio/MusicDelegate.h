#pragma once

class Music;

// Told when a music track reaches its end or cannot be decoded.
class MusicDelegate {
public:
    virtual ~MusicDelegate() = default;
    virtual void trackFinished(Music* music) = 0;
};
