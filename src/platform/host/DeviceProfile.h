#pragma once

#include <string>

// What the game sees of the device it runs on: idiom, screen, system version,
// model and the two identities the platform would hand out. One profile is in
// force for the whole process; the desktop program chooses it (--profile,
// --size) before the device object is created, tests set it directly.
class DeviceProfile {
public:
    enum class Idiom { Phone = 0, Tablet = 1 };

    Idiom idiom = Idiom::Tablet;
    // Main-screen bounds in points, and the screen's scale (pixels per point).
    float screenWidth = 1024.0f;
    float screenHeight = 768.0f;
    float scale = 1.0f;
    std::string systemVersion = "8.0";
    // Hardware model text (uname's machine by default).
    std::string model;
    // The advertising identifier; empty when the platform offers none.
    std::string advertisingId;
    // The signed-in game-service player; empty when nobody is signed in.
    std::string playerId;

    // A 1024 x 768-point tablet at scale 1.
    static DeviceProfile tablet();
    // A 320 x 568-point phone at scale 2.
    static DeviceProfile phone();
    // "tablet" or "phone"; false for any other name.
    static bool byName(const std::string& name, DeviceProfile& out);

    // The number before the first "." of the system version; 0 when the text
    // does not start with a digit.
    int systemMajorVersion() const;

    // The profile in force (the tablet until one is set), as a copy.
    static DeviceProfile current();
    static void setCurrent(const DeviceProfile& profile);
};
