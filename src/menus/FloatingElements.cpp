/*
 * Animates a row of pictures from one running clock: loading places them side by side, and every
 * update sets their heights and advances a fall in progress. A drop moves the front picture out of
 * images_ into falling_, so the row and the fall are handled separately from then on.
 */
#include "menus/FloatingElements.h"

#include "menus/TeaserElementPictures.h"
#include "screens/ElementImage.h"
#include "types/ofRectangle.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <cmath>

void FloatingElements::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr) {
        if (const char* value = element->Attribute("drop_time"))
            dropTime_ = JTime::fromSeconds(ofToFloat(value));
        if (const char* value = element->Attribute("amp"))
            amp_ = ofToFloat(value);
        if (const char* value = element->Attribute("speed"))
            speed_ = ofToFloat(value);
        images_ = TeaserElementPictures::make(element, this);
    }
    const float w = TeaserElementPictures::borderWidth();
    // With a frame 400 wide and three pictures of width 50, the row starts at 125 and the pictures
    // stand at 125, 175 and 225.
    float x = (getFrame().width - w * static_cast<float>(images_.size())) * 0.5f;
    for (ElementImage* image : images_) {
        float whole = std::trunc(x);
        image->setFrame(ofRectangle(whole, 0.0f, w, w));
        x = w + whole;
    }
    falling_ = nullptr;
    clock_ = JTime();
}

void FloatingElements::update(JTime elapsed)
{
    clock_ += elapsed;
    const float pi = static_cast<float>(M_PI);
    const float w = TeaserElementPictures::borderWidth();
    const size_t n = images_.size();
    if (n > 0) {
        float x0 = std::trunc((getFrame().width - w * static_cast<float>(n)) * 0.5f);
        // After a drop the centred start lies half a picture further right, but the new front is a
        // whole picture to the right, so the row slides left. At one picture width per second this
        // takes about half a second.
        if (images_.front()->getFrame().x > x0)
            for (ElementImage* image : images_)
                image->setPosition(image->getFrame().x - w * static_cast<float>(elapsed.seconds()), image->getFrame().y);
    }
    for (size_t i = 0; i < n; ++i) {
        // Counted from the last picture.
        float index = static_cast<float>(n - 1 - i);
        ElementImage* image = images_[i];
        // Neighbours are a quarter cycle apart, and a speed of 2 gives one full cycle per second.
        // Counting from the end keeps the phase of the remaining pictures when the front one
        // leaves.
        image->setPosition(image->getFrame().x,
                           amp_ * std::sin(index * pi / 2.0f + static_cast<float>(clock_.seconds()) * pi * speed_));
    }
    if (falling_ != nullptr) {
        // A drop time of zero gives t = 1, which ends the fall in this update.
        float t = dropTime_ > JTime() ? static_cast<float>((clock_ - dropStart_).ratio(dropTime_)) : 1.0f;
        float height = getFrame().height;
        float y = dropStartY_ + t * (height - dropStartY_);
        falling_->setPosition(falling_->getFrame().x, y);
        falling_->setAlpha(1.0f - t);
        if (y > height - 1.0f)
            deleteFalling();
    }
}

void FloatingElements::deleteFalling()
{
    if (falling_ == nullptr)
        return;
    ElementImage* image = falling_;
    falling_ = nullptr;
    removeChild(image);
}

bool FloatingElements::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    if (cmd != "drop")
        return false;
    // Only one picture falls at a time, so a fall still in progress is cut short, even when no
    // picture is left to drop.
    deleteFalling();
    if (images_.empty())
        return false;
    dropStart_ = clock_;
    falling_ = images_.front();
    images_.erase(images_.begin());
    dropStartY_ = falling_->getFrame().y;
    return true;
}
