#pragma once

#include "core/EventListener.h"
#include "ui/Widget.h"

#include <string>

// Shows one of its named children (its pages) and hides the others. An event
// whose data is a list of names selects the page named first. The page shown
// last is shown again at the next appearance, unless "reset" asks for the
// start page each time.
class PageController : public Widget, public EventListener {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    bool onEvent(const Event& event) override;
    void describe(std::string& out) const override;

    // Nothing for an empty name, the shown page or a name no direct child has.
    void showPage(const std::string& name);
    // Each child is visible exactly when it is the current page.
    void applyPageVisibility();
    const std::string& getCurrentPage() const { return currentPage_; }

private:
    bool resetOnAppear_ = false;
    std::string startPage_;
    std::string currentPage_;
    std::string eventName_;
};
