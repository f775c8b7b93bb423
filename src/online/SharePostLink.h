#pragma once

#include <string>

// The server client's link constants beside the share link's base: the banner
// and asset server (no trailing "/"; picture addresses go below it) and the
// makers' web site (the default link of a share).
inline constexpr const char* kBannerServerUrl = "https://banners.zemble-orin.example";
inline constexpr const char* kWebSiteUrl = "https://www.zemble-orin.example";

// The address of a shared post: the social application's page with the post
// type made of the short game id, the platform and the game type (lower case).
std::string makeSharePostLink();
