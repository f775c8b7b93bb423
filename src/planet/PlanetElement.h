#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;
class Widget;

// One element on the planet: an element of the main package chain that has
// a layer of the planet file. Opened in the counted packages, shown once its
// appearance was played (the time it was), initial when it is a start element.
class PlanetElement {
public:
    explicit PlanetElement(const std::string& id) : id_(id) {}
    virtual ~PlanetElement() = default;

    // The lower-case element name; the name of its planet layer.
    const std::string& getId() const { return id_; }

    bool isShown() const { return showedTime_ != 0; }
    int64_t getShowedTime() const { return showedTime_; }
    void setShowedTime(int64_t seconds) { showedTime_ = seconds; }
    // Shown at the program's current time.
    void markShownNow();

    bool isOpened() const { return opened_; }
    void setOpened(bool opened) { opened_ = opened; }
    void markOpened() { opened_ = true; }
    bool isIntroSelected() const { return introSelected_; }
    void setIntroSelected(bool selected) { introSelected_ = selected; }
    bool isInitial() const { return initial_; }
    void setInitial(bool initial) { initial_ = initial; }

    // The planet picture of the element's layer (not owned); null until one
    // is registered. A picture given to an element that is not both opened
    // and shown is hidden.
    Widget* getImage() const { return image_; }
    void setImage(Widget* image);

    // Degrees in [0, 360) from the planet's centre, 0 straight up.
    float getAngle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }

    // An "Element" child of `parent` with the id and the showed time.
    void save(TiXmlElement* parent) const;
    // The showed time of an "Element" node (0 when missing or not a number).
    void load(const TiXmlElement* node);

private:
    std::string id_;
    int64_t showedTime_ = 0;
    bool opened_ = false;
    bool introSelected_ = false;
    bool initial_ = false;
    Widget* image_ = nullptr;
    float angle_ = 0.0f;
};
