#pragma once

#include "tutorial/TutorialCondition.h"

#include <vector>

// Points at the hint button after several failed reactions in a row: 3, then
// 5, 10 and every 20 more. Never done by itself.
class TutorialShowHint : public TutorialCondition {
public:
    TutorialShowHint();

    void saveState(TiXmlElement* element) override;
    void loadState(const TiXmlElement* element) override;
    // Converted saves go on at the last threshold.
    void skip() override;
    bool onEvent(const Event& event) override;
    void step() override;

    int getFailedReactions() const { return failedReactions_; }
    int getThresholdIndex() const { return thresholdIndex_; }
    int getThreshold() const { return threshold_; }

private:
    // The threshold at the index, -1 outside the list.
    int thresholdAt(int index) const;

    int failedReactions_ = 0;
    std::vector<int> thresholds_{3, 5, 10, 20};
    int thresholdIndex_ = 0;
    int threshold_ = 3;
    bool hintDialogOpened_ = false;
};
