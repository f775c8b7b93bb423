#pragma once

#include "online/ICloudSyncProgressLabel.h"

#include <cstdint>
#include <string>

// Writes the main game, quest and puzzle counts into its labels "main_game",
// "quests" and "puzzles"; a count below 0 reads "? elements".
class ZOCloudSyncProgressLabel : public ICloudSyncProgressLabel {
public:
    void willAppear() override;
    void setProgress(const ProgressCounts& counts) override;

    // The text of one count under its title key.
    static std::string countText(int32_t count, const std::string& titleKey);

private:
    void writeTexts();

    int32_t mainGame_ = 0;
    int32_t quests_ = 0;
    int32_t puzzles_ = 0;
};
