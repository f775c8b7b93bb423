#pragma once

#include "platform/host/HostModalPanel.h"

#include <string>
#include <vector>

// The game network's achievements or leaderboard view on the desktop: a modal
// panel titled "Game network (local)" with one line per recorded entry and a
// close button; the back key closes it too.
class HostGameNetworkView : public HostModalPanel {
public:
    static constexpr const char* kTitle = "Game network (local)";
    static constexpr float kWidth = 300.0f;
    static constexpr float kLineHeight = 22.0f;
    static constexpr size_t kMaxLines = 12;

    // `view` "achievements" or "leaderboard"; `board` empty for every board.
    HostGameNetworkView(std::string view, std::string board, std::vector<std::string> lines);

    void draw(HostOverlay& overlay, float widthPoints, float heightPoints, float scale) override;
    std::string dumpLine() const override;

    const std::vector<std::string>& lines() const { return lines_; }
    void frame(float widthPoints, float heightPoints, float& x, float& y, float& w, float& h) const override;

private:
    size_t shownLines() const;

    std::string view_;
    std::string board_;
    std::vector<std::string> lines_;
};
