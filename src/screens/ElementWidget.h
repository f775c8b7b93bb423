#pragma once

#include "screens/ElementImage.h"

#include <string>

class LogicElementInfo;

// One element picture placed by a layout (layout tag "ElementWidget"): the
// element is named in XML or taken, at each appearance, from the
// application's message list named by "queue_key"; "frame" chooses the
// border style by name and "show_name" whether the caption is drawn. Main
// thread only.
class ElementWidget : public ElementImage {
public:
    ElementWidget();
    explicit ElementWidget(const std::string& widgetName);
    ~ElementWidget() override;

    // "element", "show_name", "queue_key" and "frame", after the common ones.
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // The picture is refreshed, then one queued name is taken when there is one.
    void willAppear() override;
    // Only stores the name (the picture follows at the next refresh); a
    // record already set stays.
    void setElementName(const std::string& name) override;
    // Drawn only while the name is to be shown.
    void drawCaption() override;

    using BaseElementImage::setElement;
    // Shows the named element now.
    void setElement(const std::string& name);

    bool isShowName() const { return showName_; }
    void setShowName(bool show) { showName_ = show; }
    const std::string& getQueueKey() const { return queueKey_; }

    // The border style a layout names: "solid", "noPair", "final", "ghost",
    // "transparency" (exact case); 0 for any other text.
    static int borderStyleByName(const std::string& name);

private:
    bool showName_ = true;
    std::string queueKey_;
};

// Gives the element image the border style by number (for layouts that name
// styles).
void applyBorderStyle(ElementImage* image, int style);
