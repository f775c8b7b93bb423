/*
 * Fills a hint page with one element's picture and a question about it, then animates it on each
 * update. Each showing takes the element's name from a message queue, or else the name stored at
 * an earlier showing, and rebuilds picture and question from it. The picture belongs to this
 * screen although it hangs in a layout widget, so it is detached before it is freed.
 */
#include "screens/LayoutHint1.h"

#include "core/Angle.h"
#include "core/TextFormat.h"
#include "core/Utf8.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <cmath>

namespace {

// A quarter of the sine's cycle, so one full pulse lasts 1.2 seconds.
constexpr double kHint1PulseSeconds = 0.3;
constexpr double kHint1GlowTurns = 0.002;
constexpr float kHint1HalfPi = 1.5707964f;

} // namespace

LayoutHint1::LayoutHint1() = default;

// Defined here because the unique_ptr needs the complete ElementImage, which the header only
// declares.
LayoutHint1::~LayoutHint1()
{
    if (result_)
        result_->detachFromParent();
}

std::string LayoutHint1::composeQuestion(const std::string& format, const std::string& name)
{
    const std::string text = formatText(format, name);
    size_t end = 0;
    // Stops before the character that would pass the limit: with 126 bytes kept, a two-byte
    // character would make 128, so the text ends at 126.
    while (end < text.size()) {
        const size_t step = utf8StepLength(static_cast<unsigned char>(text[end]), text.size() - end);
        if (end + step > kMaxQuestionBytes)
            break;
        end += step;
    }
    return text.substr(0, end);
}

void LayoutHint1::willAppear()
{
    Layout::willAppear();
    first_.reset();
    second_.reset();
    glow_.reset(findChildAs<JImage>("glow", true));
    pulseClock_ = JTime();
    firstPhase_ = 0.0f;
    secondPhase_ = kHint1HalfPi;

    const std::string queued = ScreenServices::popMessage(kMessageList);
    if (!queued.empty()) {
        elementName_ = queued;
        StringStringProperty::set(kLastElementKey, queued);
    } else {
        elementName_ = getString(kLastElementKey);
    }

    if (result_) {
        result_->detachFromParent();
        result_.reset();
    }
    JImage* holder = findChildAs<JImage>("result", true);
    if (holder != nullptr && !elementName_.empty()) {
        result_ = std::make_unique<ElementImage>(elementName_, "");
        result_->setOwnedByParent(false);
        holder->addChild(result_.get(), 0, true);
        result_->willAppear();
    }
    if (Label* whatif = findChildAs<Label>("whatif", true)) {
        // The label is read once, since setText below replaces its text with the finished
        // question, which a later showing would otherwise take as the format.
        if (!questionTaken_) {
            questionFormat_ = ScreenServices::text(whatif->getText());
            questionTaken_ = true;
        }
        whatif->setText(false, composeQuestion(questionFormat_, ScreenServices::text(elementName_)));
    }
}

void LayoutHint1::didDisappear()
{
    if (result_) {
        result_->didDisappear();
        result_->detachFromParent();
        result_.reset();
    }
    Layout::didDisappear();
}

void LayoutHint1::update(JTime elapsed)
{
    Layout::update(elapsed);
    if (JImage* glow = glow_.get()) {
        Angle rotation = glow->getRotation();
        rotation += Angle::fromTurns(kHint1GlowTurns);
        glow->setRotation(rotation);
    }
    if (!first_)
        first_.reset(findChild("e1", true));
    if (!second_)
        second_.reset(findChild("e2", true));
    const double a = (pulseClock_.seconds() * M_PI / 2.0) / kHint1PulseSeconds;
    // The sine swings the scale between 0.7 and 1.2. At clock zero "e1" stands at 0.95 and "e2", a
    // quarter cycle ahead, at 1.2.
    for (auto [widget, phase] : {std::pair{first_.get(), firstPhase_}, std::pair{second_.get(), secondPhase_}}) {
        if (widget != nullptr)
            widget->setScale(0.7f + 0.5f * (0.5f + 0.5f * static_cast<float>(std::sin(a + phase))));
    }
    pulseClock_ += elapsed;
}

bool LayoutHint1::handleCommand(const std::string& cmd, const std::vector<std::string>&)
{
    if (cmd.empty())
        return false;
    // Any non-empty command is answered true, though only "back" acts.
    if (cmd == "back") {
        if (ScreenServices* services = ScreenServices::instance())
            services->changeLayout("back", "");
    }
    return true;
}

void LayoutHint1::describe(std::string& out) const
{
    Layout::describe(out);
    out += " element=" + elementName_;
}
