#pragma once

#include <functional>
#include <string>

#include "platform/host/HostModalPanel.h"

// A modal alert over the game: a title, a message and one button. The button,
// or the back key, closes it. Drawn by the host overlay, centred in the window.
class HostAlert : public HostModalPanel {
public:
    static constexpr float kWidth = 280.0f;
    static constexpr float kHeight = 140.0f;

    HostAlert(std::string title, std::string message, std::string button, std::function<void()> closed = nullptr);

    // Puts a new alert on top of the host overlay's stack (main thread).
    static HostAlert* show(const std::string& title, const std::string& message, const std::string& button);

    void frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;
    void removed() override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }

private:
    std::string title_;
    std::string message_;
    std::string button_;
    std::function<void()> closed_;
};
