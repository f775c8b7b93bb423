#pragma once

#include "ui/Widget.h"

#include <string>

class TiXmlElement;

// The planet (layout tag "PlanetWidget"): a container "root" holding one
// picture per layer of the planet file, in file order, scaled by the meta
// file; element layers are shown once their element was discovered and its
// appearance played. Clouds "cloud_01", "cloud_02", … of its XML turn about
// the planet's centre with the cloud animation file.
class PlanetWidget : public Widget {
public:
    PlanetWidget();

    // The widget's own XML, then the layers when the XML gave no "root".
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Background loading also queues the layers' pictures.
    void preloadStep(PreloadStack& stack, bool async) override;
    // The clouds and the one-time sizing (once per widget); the element
    // pictures' visibility on every appearance.
    void willAppear() override;

    // "root" with the scale, and a picture per Layer from the first on.
    void buildLayers(const TiXmlElement* firstLayer, float scale);
    void initClouds();

    // "/planet/images/NAME.png" for the file part of a layer's path (the
    // whole path when it has no slash).
    static std::string layerImagePath(const std::string& path);
    // The planet files of the current image resolution.
    static std::string planetFilePath(const std::string& relative);
    // The root scale of a meta file's text; 1 for no text, no document or no "scale".
    static float metaScale(const std::string& text);

private:
    static bool readPlanetFile(const std::string& relative, std::string& text);
    void loadCloudAnimation(Widget& cloud);
};
