#pragma once

#include "platform/host/HostOverlayItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The tweet composer over the game: the title "Twitter", the message, the
// link and the buttons "Cancel" and "Tweet". "Tweet" hands "message link" to
// the sender and waits for its answer; the composer then closes and reports 1
// (sent) or 0; "Cancel" and the back key close it with 0. Nothing is taken
// while the tweet is sent. The result is reported once, on the main thread.
class HostTwitterComposer : public HostOverlayItem {
public:
    // Sends the status; calls `done` with true when it was taken.
    using Sender = std::function<void(const std::string& status, std::function<void(bool sent)> done)>;
    using Completion = std::function<void(int result)>;

    static constexpr float kMaxWidth = 300.0f;
    static constexpr float kHeight = 220.0f;
    static constexpr float kButtonHeight = 44.0f;
    static constexpr size_t kMessageLines = 5;
    static constexpr size_t kLinkLines = 2;

    HostTwitterComposer(std::string message, std::string link, Sender sender, Completion completion);
    ~HostTwitterComposer() override;

    // Puts a composer on top of the host overlay's stack (main thread); a
    // weak link to it.
    static HostTwitterComposer* show(std::unique_ptr<HostTwitterComposer> composer);

    void touch(Touch phase, float x, float y) override;
    void back() override;
    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

    // False once the composer is gone (the overlay dropped it).
    std::weak_ptr<const bool> liveness() const { return alive_; }
    bool isPosting() const { return posting_; }
    // The status a tweet sends: the message, a space, the link.
    std::string status() const;

    // The buttons' rectangles in window points for a window of the given size.
    static void buttonFrames(float widthPoints, float heightPoints, float frames[2][4]);
    // The text cut into lines no wider than `width` by `measure` (never inside
    // a UTF-8 character), at most `maxLines`; a cut last line ends in "...".
    static std::vector<std::string> wrapLines(const std::string& text, float width, size_t maxLines,
                                              const std::function<float(const std::string&)>& measure);

private:
    void tweet();
    void close(int result);

    std::string message_;
    std::string link_;
    Sender sender_;
    Completion completion_;
    bool posting_ = false;
    bool reported_ = false;
    float widthPoints_;
    float heightPoints_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
