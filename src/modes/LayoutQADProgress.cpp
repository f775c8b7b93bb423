#include "modes/LayoutQADProgress.h"

#include "animation/EffectorWidgetMoveSin.h"
#include "core/StringUtils.h"
#include "model/Game.h"
#include "modes/EventProgress.h"
#include "screens/ScreenServices.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qad_progress_detail {

constexpr double kPi = 3.14159265358979323846;
// The property of a count label naming the elements of its figure's side.
constexpr const char* kSideElementsKey = "elements";

// The leading decimal number of the text (0 without one), clamped to int.
int leadingInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The label's source text read as a number; 0 without the label.
int labelNumber(Widget& screen, const std::string& name)
{
    auto* label = screen.findChildAs<Label>(name, true);
    return label != nullptr ? leadingInt(label->getText()) : 0;
}

// A figure's count: the label's text without its first "/" and the two
// characters after it ("3/10" reads 3).
int figureCount(Widget& screen, const std::string& name)
{
    auto* label = screen.findChildAs<Label>(name, true);
    if (label == nullptr)
        return 0;
    std::string text = label->getText();
    const size_t slash = text.find('/');
    if (slash != std::string::npos)
        text.erase(slash, 3);
    return leadingInt(text);
}

// Writes into the count label how many of the elements its property
// "elements" names (separated by commas) the package has made, as
// "made/named". A label without the property keeps its text.
void writeSideCount(Widget& screen, Game& game, const std::string& name)
{
    auto* label = screen.findChildAs<Label>(name, true);
    if (label == nullptr)
        return;
    std::vector<std::string> elements;
    splitString(elements, label->getString(kSideElementsKey), ",", true);
    if (elements.empty())
        return;
    size_t made = 0;
    for (const std::string& element : elements)
        made += game.isElementReady(element) ? 1 : 0;
    label->setText(false, std::to_string(made) + "/" + std::to_string(elements.size()));
}

void raise(Widget& figure, float baseY, int step, int count)
{
    const int64_t height = static_cast<int64_t>(step) * count;
    figure.setPosition(figure.getPosition().x, baseY - static_cast<float>(height));
}

} // namespace qad_progress_detail

LayoutQADProgress::LayoutQADProgress() = default;

LayoutQADProgress::~LayoutQADProgress() = default;

void LayoutQADProgress::willAppear()
{
    Layout::willAppear();
    wobbles_.clear();
    Game* game = ScreenServices::currentGame();
    if (game == nullptr)
        return;
    auto* angel = findChildAs<JImage>("angel", true);
    auto* demon = findChildAs<JImage>("demon", true);
    if (angel == nullptr || demon == nullptr)
        return;
    // The counts follow play: written from the package before they are read.
    qad_progress_detail::writeSideCount(*this, *game, "number_1");
    qad_progress_detail::writeSideCount(*this, *game, "number_2");
    const int step = qad_progress_detail::labelNumber(*this, "count_text");
    if (Widget* start = findChild("start_point", true)) {
        const float baseY = start->getPosition().y;
        qad_progress_detail::raise(*angel, baseY, step, qad_progress_detail::figureCount(*this, "number_1"));
        qad_progress_detail::raise(*demon, baseY, step, qad_progress_detail::figureCount(*this, "number_2"));
    }
    // A step of 0 would give an endless speed: the figures then stand still.
    if (step != 0) {
        const auto speed = static_cast<float>(4.0 * qad_progress_detail::kPi / step);
        const auto pi = static_cast<float>(qad_progress_detail::kPi);
        wobbles_.add(new EffectorWidgetMoveSin(demon, ofPoint(speed, speed, 0.0f), ofPoint(pi, pi, 0.0f),
                                               ofPoint(0.0f, 0.0f, 0.0f)),
                     true);
        wobbles_.add(new EffectorWidgetMoveSin(angel, ofPoint(speed, speed, 0.0f), ofPoint(-pi, pi, 0.0f),
                                               ofPoint(0.0f, 0.0f, 0.0f)),
                     true);
    }
    EventProgress::showCompletion(*this, game->isCompleted());
}

void LayoutQADProgress::didDisappear()
{
    Layout::didDisappear();
}

void LayoutQADProgress::update(JTime elapsed)
{
    Layout::update(elapsed);
    wobbles_.update(elapsed);
}
