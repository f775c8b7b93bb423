#pragma once

#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <cstdint>

class Label;

// "StatusBarActionBox": the time left of the running offer, else of the store
// sale, on the child Label "timer" through the property "alias" (one "%s"),
// rebuilt at most once per frame-clock second; hidden while neither runs.
class StatusBarActionBox : public Widget {
public:
    void willAppear() override;
    void update(JTime elapsed) override;
    void refresh();

private:
    WeakRef<Label> timerLabel_;
    int64_t lastRefresh_ = 0;
};
