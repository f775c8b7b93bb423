#pragma once

#include "animation/Effector.h"
#include "animation/EffectorDelegate.h"
#include "animation/EffectorWidget.h"
#include "core/JTime.h"
#include "core/XmlUtils.h"

#include <string>
#include <vector>

// Seconds as frame time.
inline JTime secs(double seconds)
{
    return JTime::fromSeconds(seconds);
}

// An effector that records every applied value and, like the widget
// effectors, finishes when its local time reaches its duration. Counts its
// destruction in `destroyed` when given.
class ProbeEffector : public Effector {
public:
    ProbeEffector(double delay, double duration, int* destroyed = nullptr)
        : Effector(secs(delay), secs(duration)), destroyed_(destroyed)
    {
    }
    ~ProbeEffector() override
    {
        if (destroyed_ != nullptr)
            ++*destroyed_;
    }
    void apply(float value) override
    {
        applied.push_back(value);
        if (getLocalTime() >= getDuration())
            setFinished(true);
    }
    void onFinished() override { ++hooks; }

    std::vector<float> applied;
    int hooks = 0;

private:
    int* destroyed_;
};

// Counts the effectors it is told about.
class CountingDelegate : public EffectorDelegate {
public:
    void effectorFinished(Effector* effector) override { finished.push_back(effector); }
    std::vector<Effector*> finished;
};

// Parses one XML element (the document lives as long as this object).
class XmlFragment {
public:
    explicit XmlFragment(const std::string& text) { xmlParseDocument(document_, text, "test"); }
    const TiXmlElement* element() const { return document_.RootElement(); }

private:
    TiXmlDocument document_;
};

// Creates an effector of the widget family by tag and loads it from the
// fragment; null when the tag is unknown. The caller owns it.
EffectorWidget* loadEffector(const std::string& xml);
