#pragma once

#include "core/CommandHandler.h"
#include "core/JTime.h"
#include "ui/Widget.h"

#include <string>
#include <vector>

class ElementImage;

// A centred row of element pictures ("elements", CSV) that hover up and down;
// the command "drop" lets the first one fall to the bottom edge and fade out
// while the rest slide back to the centre.
class FloatingElements : public Widget, public CommandHandler {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    const std::vector<ElementImage*>& getImages() const { return images_; }
    ElementImage* getFallingImage() const { return falling_; }

private:
    void deleteFalling();

    std::vector<ElementImage*> images_;
    ElementImage* falling_ = nullptr;
    JTime clock_;
    JTime dropTime_ = JTime::fromSeconds(0.5);
    JTime dropStart_;
    float dropStartY_ = 0.0f;
    float amp_ = 7.0f;
    float speed_ = 2.0f;
};
