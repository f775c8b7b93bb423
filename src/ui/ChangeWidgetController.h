#pragma once

#include "core/IUpdatable.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The screen switcher: requests (from any thread) wait in a queue until the
// main thread's update makes the requested screen current, which the trace
// records as "layout NAME". Screens switch without transitions for now.
class ChangeWidgetController : public IUpdatable {
public:
    void changeWidget(const std::string& name, const std::string& param);
    // Back to the previous screen of the history.
    void goBack(const std::string& param);
    void update(JTime frameTime) override;
    void draw() {}

    // A request waits or a transition runs.
    bool isBusy() const;
    // 0: idle.
    int getState() const { return 0; }
    std::string getCurrentName() const;
    void finishTransition() {}
    // Forgets the requests, the history and the current screen.
    void reset();

private:
    mutable std::mutex lock_;
    std::deque<std::pair<std::string, std::string>> requests_;
    std::vector<std::string> history_;
    std::string current_;
};
