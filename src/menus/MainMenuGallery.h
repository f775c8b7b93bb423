#pragma once

#include "menus/GalleryWidget.h"

#include <array>
#include <string>
#include <vector>

class ScalingImage;

// The main menu's carousel (layout tag "MainMenuGallery"): a gallery with a
// field of twinkling, slowly circling star pictures behind its items that
// follow the row at nine depths, made afresh at random on every appearance
// ("stars" of them), and replaceable items shuffled between the first and
// the last. The star field is never clipped. Main thread only.
class MainMenuGallery : public GalleryWidget {
public:
    // One star: place, depth 0..8 (deeper ones follow the row more slowly),
    // pulse and orbit (radians), orbit radius, size 10..19 (10 is the
    // picture's own size), picture 0..5 and colour.
    struct Star {
        float x = 0.0f;
        float y = 0.0f;
        float depth = 0.0f;
        float pulse = 0.0f;
        float radius = 0.0f;
        float orbit = 0.0f;
        int size = 10;
        int image = 0;
        float red = 255.0f;
        float green = 255.0f;
        float blue = 255.0f;
        float alpha = 255.0f;
    };
    static const std::array<std::string, 6> kStarPictures;
    // Stars of a gallery made in code.
    static constexpr int kDefaultStars = 150;

    MainMenuGallery();
    explicit MainMenuGallery(const std::string& name);
    ~MainMenuGallery() override;

    // "stars" (none when missing).
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    // The star field, then the widget's own drawing.
    void draw() override;
    void loadResources(bool async) override;
    void unloadResources() override;
    // Replaceable items never first and never last.
    void collectItems() override;
    // " offset=O index=I items=N stars=N".
    void describe(std::string& out) const override;

    const std::vector<Star>& getStars() const { return stars_; }
    int getStarCount() const { return starCount_; }

private:
    void releaseStarImages();

    int starCount_ = kDefaultStars;
    // The pictures held, by star picture (null: not held).
    std::array<ScalingImage*, 6> starImages_{};
    std::vector<Star> stars_;
};
