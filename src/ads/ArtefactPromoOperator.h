#pragma once

// STAND-IN for the artifact promotion slot until the promotions land: the one
// operator that says whether a promotion is ready for the artifacts menu's
// promotion slot. None is ready unless a test says so. Main thread.
class ArtefactPromoOperator {
public:
    static ArtefactPromoOperator& instance();

    bool hasReadyItem() const { return ready_; }
    // For tests: whether a promotion is ready.
    void setReadyForTesting(bool ready) { ready_ = ready; }

private:
    ArtefactPromoOperator() = default;
    bool ready_ = false;
};
