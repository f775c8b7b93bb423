#pragma once

#include "core/JTime.h"
#include "ui/JButton.h"

#include <string>

class ScalingImage;

// A button for toolbars (layout tag "ToolbarButton"): behind its own picture
// it shows a highlight picture, centred at its own size, while pressed and
// for 0.3 s after a release inside. Main thread only.
class ToolbarButton : public JButton {
public:
    // The highlight of a button read from XML without "tap".
    static const std::string kDefaultTapImage;
    // How long the highlight lingers after a release inside.
    static constexpr JTime kTapLinger = JTime::fromMilliseconds(300.0);

    ToolbarButton();
    explicit ToolbarButton(const std::string& name);
    ~ToolbarButton() override;

    // "tap": the highlight picture's name as written (a name that leaves the
    // data folder is refused with a log line: no highlight).
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void update(JTime elapsed) override;
    void draw() override;
    void touchUp(const ofPoint& point) override;
    // Clears the timer and takes the highlight at once, also when async.
    void loadResources(bool async) override;
    void unloadResources() override;
    void describe(std::string& out) const override;

    const std::string& getTapImagePath() const { return tapImagePath_; }
    // Whether the highlight is drawn now.
    bool isTapShown() const;

private:
    std::string tapImagePath_;
    ScalingImage* tapImage_ = nullptr;
    JTime tapTimer_;
};
