#pragma once

#include "animation/JAniFrame.h"
#include "core/JTime.h"

#include <string>
#include <vector>

class TiXmlElement;
class Widget;

// "SkeletonFrame": a command to a skeleton widget (a SkeletonControl), once: "play" with the
// animation name and an optional loop flag, or "flip" with the x and y flags
// ("param", pieces cut at ' ', '/' and ','). On any other widget it waits.
class JSkeletonFrame : public JAniFrame {
public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, JTime fraction, JAniFrame* next) override;
    void rearm() override { fired_ = false; }
    const std::string& getCommand() const { return command_; }
    const std::vector<std::string>& getParams() const { return params_; }
    bool isFired() const { return fired_; }

private:
    std::string command_;
    std::vector<std::string> params_;
    bool fired_ = false;
};
