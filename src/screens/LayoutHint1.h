#pragma once

#include "core/JTime.h"
#include "core/WeakRef.h"
#include "ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

class ElementImage;
class JImage;
class Label;

// The hint screen of the first level ("Hint1"): the element named by the
// message "HINT_ELEMENT" (or the last one shown) in "result", a question built
// around its localised name in "whatif", two pulsing pictures "e1" and "e2"
// and a turning "glow". The command "back" leaves it. Main thread only.
class LayoutHint1 : public Layout {
public:
    static constexpr const char* kMessageList = "HINT_ELEMENT";
    static constexpr const char* kLastElementKey = "lastElementName";
    // The longest question in bytes.
    static constexpr size_t kMaxQuestionBytes = 127;

    LayoutHint1();
    ~LayoutHint1() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void describe(std::string& out) const override;

    const std::string& getElementName() const { return elementName_; }
    ElementImage* getResultPicture() const { return result_.get(); }
    // The format with the name in place of its "%s", cut at a character
    // boundary to at most `kMaxQuestionBytes` bytes.
    static std::string composeQuestion(const std::string& format, const std::string& name);

private:
    std::string elementName_;
    std::string questionFormat_;
    bool questionTaken_ = false;
    std::unique_ptr<ElementImage> result_;
    WeakRef<Widget> first_;
    WeakRef<Widget> second_;
    WeakRef<JImage> glow_;
    float firstPhase_ = 0.0f;
    float secondPhase_ = 0.0f;
    JTime pulseClock_;
};
