#pragma once

// An application over a temporary data root with one resolution folder at
// pixel scale 1, whose element and group picture registries are loaded from
// small descriptions over pictures without pixels (SizedImage, drawn under
// their names), and a font registry of fixed-advance fonts.
//
// Elements: cells of 60 x 60 on "elements/atlas.png" ("Fire", "Water",
// "Quest" with the second picture "elements/second.png" 20 x 10, "Two words",
// "One two three"); every registered border style is 80 x 100 and named
// "elements/<style>.png" (solid, final, ghost, shadow, select, substrate,
// overflow; Transparency has none, NoPair is not registered). Groups: cells of
// 48 x 48 on "groups/sheet.png": "Fire" (FF336699), "Water" (FF2255CC).
#include "application/Application.h"
#include "core/Device.h"
#include "support/FixedAdvanceFont.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <string>

class FontManager;
class LayoutReactionResult;
class ImageManager;
class ScalingImage;

class ScreensEnvironment {
public:
    // Makes a picture of a size under a name.
    using PictureMaker = std::function<std::unique_ptr<ScalingImage>(const std::string& name, float width, float height)>;

    // `groups` false leaves the group registry empty (no "groups.xml");
    // `pictures` makes the registries' pictures (default: SizedImage).
    explicit ScreensEnvironment(bool groups = true, PictureMaker pictures = nullptr);
    ~ScreensEnvironment();
    ScreensEnvironment(const ScreensEnvironment&) = delete;
    ScreensEnvironment& operator=(const ScreensEnvironment&) = delete;

    Application& application() { return application_; }
    NullDevice& device() { return *device_; }
    ImageManager& cache();
    FontManager& fonts();
    const TempDir& dir() const { return dir_; }
    // A picture without pixels in the cache, drawn under its name.
    ScalingImage* addPicture(const std::string& name, float width, float height);
    // A fixed-advance font (10 units a character) with the line height.
    FixedAdvanceFont* addFont(const std::string& name, float lineHeight);
    // Writes a layout file reachable as `name` through the aspect folder.
    void writeLayout(const std::string& name, const std::string& content);
    // Makes the screen registry with portrait or landscape layouts.
    void setLandscape(bool landscape);
    // Loads the package state fixture and makes "first" the current game.
    void makeCurrentGame();
    // The same over another data folder (its "zemble_orin.xml" and the files it
    // names), with `package` the current game.
    void makeCurrentGame(const std::string& dataFolder, const std::string& package);

private:
    PictureMaker pictures_;
    TempDir dir_;
    NullDevice* device_ = nullptr;
    Application application_;
};

// A portrait or a landscape result screen.
std::unique_ptr<LayoutReactionResult> makeResultScreen(bool portrait);
