#pragma once

#include "ui/Widget.h"

#include <string>

namespace Credits {

// One item of the credits show: a widget that tells the screen when it is
// done. A touch strictly inside it is taken, so that its touch-up ends it.
class Base : public Widget {
public:
    explicit Base(const std::string& name);
    ~Base() override;

    bool touchDown(const ofPoint& point) override;
    virtual bool isFinished() const { return finished_; }

protected:
    void setFinished(bool finished) { finished_ = finished; }

private:
    bool finished_ = false;
};

} // namespace Credits
