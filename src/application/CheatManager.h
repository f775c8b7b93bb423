#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MessageBoxDebugCheat;

// The registry of hidden actions for testing, reached through two different
// entries of the pin-code screen: when the confirmation is the arming code
// and the first entry is the code of a registered action, the action runs.
// The actions are off unless the environment variable
// ZEMBLE_ORIN_DEBUG_CHEATS holds four digits, the arming code; without it
// `check` runs nothing and nothing can be registered. Codes pack four digits
// into one number, a byte per digit holding the digit plus 1; anything but
// four digits packs to 0. Main thread only.
class CheatManager {
public:
    using Action = std::function<void()>;

    static constexpr const char* kArmingVariable = "ZEMBLE_ORIN_DEBUG_CHEATS";
    // The action codes (entry order), in the order they are registered.
    static constexpr const char* kFreeMana = "3141";
    static constexpr const char* kRequestPromotions = "2718";
    static constexpr const char* kShowFullscreenPromo = "1618";
    static constexpr const char* kShowGameOver = "1414";
    static constexpr const char* kDeveloperConfig = "1732";
    static constexpr const char* kAdvertisingDebug = "2236";
    static constexpr const char* kConfigViewer = "2645";
    static constexpr const char* kViewerLayout = "message_box/message_box_debug_cheat.xml";

    // Armed by the environment variable.
    CheatManager();
    // Armed by the given text (four digits; anything else leaves it unarmed).
    explicit CheatManager(const std::string& armingText);
    ~CheatManager();
    CheatManager(const CheatManager&) = delete;
    CheatManager& operator=(const CheatManager&) = delete;

    // Registers an action; a code of 0, a null action, an unarmed registry or
    // a code registered already (the first one wins) change nothing.
    void add(uint32_t code, Action action);
    // The first entry and the confirmation, digits in entry order.
    void check(const std::vector<int>& first, const std::vector<int>& confirmation);

    bool isArmed() const { return armingCode_ != 0; }
    bool has(uint32_t code) const { return actions_.count(code) != 0; }
    size_t size() const { return actions_.size(); }

    static uint32_t pack(const std::vector<int>& digits);
    // The four digits of a text such as "1234"; 0 for anything else.
    static uint32_t packText(const std::string& text);

private:
    void registerActions();

    uint32_t armingCode_ = 0;
    std::map<uint32_t, Action> actions_;
    // The configuration viewers made so far, kept while the program runs.
    std::vector<std::unique_ptr<MessageBoxDebugCheat>> viewers_;
};
