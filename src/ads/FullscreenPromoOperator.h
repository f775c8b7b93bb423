#pragma once

// The full-screen promotion shown between screens. For now it only notes in
// the log that one would be shown.
class FullscreenPromoOperator {
public:
    static FullscreenPromoOperator& instance();
    void show();
    // How often show was called.
    int getShowCount() const { return shows_; }

private:
    FullscreenPromoOperator() = default;
    int shows_ = 0;
};
