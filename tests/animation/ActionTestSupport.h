#pragma once

#include "AnimationTestSupport.h"

#include "animation/EffectorWidget.h"

#include <memory>
#include <string>
#include <vector>

// An action-tree leaf for tests ("TestRecorder"): records every applied value,
// finishes when its local time reaches its duration and counts its resets.
class RecordingAction : public EffectorWidget {
public:
    void apply(float value) override
    {
        applied.push_back(value);
        if (getLocalTime() >= getDuration())
            setFinished(true);
    }
    void reset() override
    {
        EffectorWidget::reset();
        ++resets;
    }
    void onFinished() override { ++hooks; }

    std::vector<float> applied;
    int resets = 0;
    int hooks = 0;
};

// Enters the effector classes and the test classes into the factory:
// "TestRecorder" (RecordingAction), "TestRefusing" (an EffectorWidget whose
// load fails) and "TestPlainEffector" (an Effector of another family).
void registerActionTestClasses();

// The effector the fragment describes, made by its tag and loaded
// (createEffectorFromXml); null when it makes none. The caller owns it.
EffectorWidget* loadActionFromXml(const std::string& xml);

// The same, null also when the effector is not a T.
template <class T>
std::unique_ptr<T> loadAction(const std::string& xml)
{
    std::unique_ptr<EffectorWidget> effector(loadActionFromXml(xml));
    if (dynamic_cast<T*>(effector.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(effector.release()));
}

// Updates the effector `count` times by `step` seconds.
void step(Effector& effector, double step, int count = 1);
