#pragma once

#include <string>

// The registered name of the rewards platform's screen.
inline const std::string kRewardsPlatformScreen = "RewardsPlatform";
