#pragma once

#include "core/EventListener.h"
#include "ui/JImage.h"

#include <string>
#include <vector>

// A small picture (layout tag "Badge") that stands for a count: the first of
// its "File" pictures for 1, the second for 2, and so on, the last for every
// larger count; nothing for 0 or less. The count comes from integer data of
// the events named in "events" while its screen is shown, or from code
// (`setCounter`). The picture shown holds one reference in the image cache.
class Badge : public JImage, public EventListener {
public:
    Badge();
    // Gives back the picture it still shows.
    ~Badge() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void describe(std::string& out) const override;
    bool onEvent(const Event& event) override;

    // Shows the picture for the count.
    void setCounter(int count);

    int getShownIndex() const { return shownIndex_; }
    const std::vector<std::string>& getImageFiles() const { return imageFiles_; }
    const std::vector<std::string>& getEventNames() const { return eventNames_; }

private:
    void releaseShown();

    std::vector<std::string> imageFiles_;
    int shownIndex_ = -1;
    std::vector<std::string> eventNames_;
    // The picture of shownIndex_ was taken from the cache and is owed back.
    bool holdsShown_ = false;
};
