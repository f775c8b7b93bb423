/*
 * Shows one of a list of pictures according to a count carried by events. loadFromXml reads the
 * event names and the pictures, willAppear subscribes to the events, and onEvent passes their
 * integer to setCounter, which swaps the picture. At most one cache reference is held at a time,
 * for the picture at shownIndex_, and holdsShown_ tells whether there is one to give back.
 */
#include "ui/Badge.h"

#include "core/Event.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingImage.h"
#include "resources/ImageManager.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <tinyxml.h>

Badge::Badge() = default;

Badge::~Badge()
{
    endLiveness();
    releaseShown();
}

void Badge::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    // The image attributes of "Image" are not read: the pictures are the "File" children.
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    splitString(eventNames_, xmlAttrString(element, "events", emptyString), ";, ", true);
    imageFiles_.clear();
    for (const TiXmlElement* file = element->FirstChildElement("File"); file != nullptr;
         file = file->NextSiblingElement("File")) {
        const char* text = file->GetText();
        if (text == nullptr || *text == '\0')
            continue;
        // The names are used as they are, so one that leaves the data folder is refused.
        if (isContainedRelativePath(text))
            imageFiles_.emplace_back(text);
        else
            ofLog(OF_LOG_ERROR, fmt::format("layout file {}: badge picture {} leaves the data folder; refused",
                                            xmlPath, text));
    }
}

void Badge::releaseShown()
{
    if (holdsShown_ && shownIndex_ >= 0) {
        if (ImageManager* cache = imageCache())
            cache->releaseImage(imageFiles_[static_cast<size_t>(shownIndex_)]);
    }
    holdsShown_ = false;
}

void Badge::setCounter(int count)
{
    if (count < 1) {
        releaseShown();
        setImage(nullptr);
        shownIndex_ = -1;
        return;
    }
    if (imageFiles_.empty())
        return;
    // The last picture stands for all higher counts: with three pictures, counts 1, 2 and 3 give
    // indices 0, 1 and 2, and 8 also gives 2.
    int index = std::min(count - 1, static_cast<int>(imageFiles_.size()) - 1);
    if (index == shownIndex_)
        return;
    // Must come before shownIndex_ changes, because the path to release is looked up by the old
    // index.
    releaseShown();
    shownIndex_ = index;
    ImageManager* cache = imageCache();
    ScalingImage* image = cache != nullptr ? cache->getImage(imageFiles_[static_cast<size_t>(index)]) : nullptr;
    // When the load fails the index is kept without a reference, so the same count does not try
    // again.
    holdsShown_ = image != nullptr;
    setImage(image);
    ofRectangle frame = getFrame();
    if (image != nullptr && (frame.width == 0.0f || frame.height == 0.0f))
        setSize(ofRectangle(0.0f, 0.0f, image->getWidth(), image->getHeight()));
}

void Badge::willAppear()
{
    JImage::willAppear();
    // The badge starts blank on each appearance, until an event brings a count.
    setCounter(-1);
    for (const std::string& name : eventNames_) {
        if (!name.empty())
            subscribe(name);
    }
}

void Badge::didDisappear()
{
    unsubscribeAll();
    JImage::didDisappear();
}

bool Badge::onEvent(const Event& event)
{
    // Only a count: other data of an event of the same name is not a number of things.
    if (event.data.kind() != EventValue::Kind::Integer)
        return false;
    // Clamped before narrowing to int: 4294967296 cast directly would typically become 0 and blank
    // the badge, while clamped it still selects the last picture.
    int64_t count = std::clamp<int64_t>(event.data.integer(), std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max());
    setCounter(static_cast<int>(count));
    return false;
}

void Badge::describe(std::string& out) const
{
    JImage::describe(out);
    out += " shown=" + std::to_string(shownIndex_);
}
