/*
 * Gives shared names and relative paths as string constants, so that code which opens or builds a
 * path need not repeat the literal. They are `inline`, so the whole program shares one object for
 * each name however many files include the header. Static objects defined after the include may
 * use them in their own initialisation.
 */
#pragma once

#include <string>

// File and folder names of the application, each spelled once.
inline const std::string kBundleConfigFileName = "data/config.txt";  // bundle configuration file
inline const std::string kConfigFileName = "config.txt";             // user configuration file (documents)
inline const std::string kConfigBackupFileName = "config_bk.txt";    // the copy kept before each write
inline const std::string kGameFileName = "data/zemble_orin.xml";
inline const std::string kLocalizationFolder = "localization";
inline const std::string kSubstitutionsFileName = "subst.xml";
inline const std::string kFontConfigFileName = "fontconfig.xml";
inline const std::string kQuotesFileName = "quotes.txt";
inline const std::string kMessagesFileName = "messages.txt";
// Only an ending, with its leading underscore: it needs a prefix before it, so "x" would give
// "x_quotes.txt".
inline const std::string kQuotesFileEnding = "_quotes.txt";
inline const std::string kMessagesFileEnding = "_messages.txt";
inline const std::string kResolutionFolder = "resolution";
inline const std::string kAspectFolder = "aspect";
inline const std::string kLayoutsFileName = "layouts.xml";  // the screen registry, in the aspect folder
inline const std::string kGroupImagesFileName = "groups/groups.xml";
inline const std::string kElementImagesFileName = "elements/elements.xml";
inline const std::string kFeaturedFileName = "feature.xml";
inline const std::string kBundledFeaturedFileName = "featured/feature.xml";
inline const std::string kSoundsFileName = "sounds/sounds.xml";
inline const std::string kMusicFileName = "sounds/music.xml";
inline const std::string kShopFolder = "shop";
inline const std::string kCommoditiesFileName = "commodities.xml";
// An ending like the two above, to be put after a prefix.
inline const std::string kCommoditiesFileEnding = "_commodities.xml";
inline const std::string kLinksPlistFileName = "data/links.plist";
inline const std::string kPurchasesFileName = "purchases.xml";
