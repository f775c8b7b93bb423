/*
 * Connects the direct-match game to the widget life cycle. Appearing makes the package current and
 * only marks the start as pending; the first update then starts the game, and drawing waits until
 * that has happened. Touches go to the base layout first and are then converted to the widget's
 * own coordinates for the field. Leaving saves the state before the field is released.
 */
#include "minigames/Zarovuda.h"

#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/XmlUtils.h"
#include "minigames/takeMiniGamePackage.h"
#include "model/Game.h"
#include "model/GameClock.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <fmt/format.h>

namespace {

constexpr int32_t kZarovudaMaxSide = 32;

} // namespace

void Zarovuda::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    LayoutMatchDirect::loadFromXml(xmlPath, element);
    // A missing attribute reads as -1 and fails the checks above 0 below, so the default stays.
    const int32_t width = xmlAttrInt(element, "grid_width", -1);
    const int32_t height = xmlAttrInt(element, "grid_height", -1);
    const int32_t cell = xmlAttrInt(element, "cell_size", -1);
    // One side over the limit rejects both: 40x10 keeps the default width and height, while
    // cell_size is still applied.
    if (width > kZarovudaMaxSide || height > kZarovudaMaxSide) {
        ofLog(OF_LOG_WARNING, "Zarovuda: grid %dx%d is larger than %d cells a side; the default size stays", width,
              height, kZarovudaMaxSide);
    } else {
        if (width > 0)
            gridWidth_ = width;
        if (height > 0)
            gridHeight_ = height;
    }
    if (cell > 0) {
        cellWidth_ = cell;
        cellHeight_ = cell;
    }
}

void Zarovuda::willAppear()
{
    LayoutMatchDirect::willAppear();
    game_ = takeMiniGamePackage(kPackage, "Zarovuda");
    startPending_ = true;
    sendStartFinish("e_start_mini_games", false);
}

void Zarovuda::didAppear()
{
    sendStartFinish("e_finish_mini_games", true);
    // The finish event goes out once the widget has appeared, so the two events bracket the
    // appearing and not the play.
    LayoutMatchDirect::didAppear();
}

void Zarovuda::willDisappear()
{
    saveState();
    // Leaving ends the play here: nothing left running applies later.
    releaseField();
    LayoutMatchDirect::willDisappear();
}

void Zarovuda::didDisappear()
{
    LayoutMatchDirect::didDisappear();
}

void Zarovuda::sendStartFinish(const char* event, bool withScore)
{
    // Doubled braces are fmt's escape for a single one; the result reads
    // {"game":"zarovuda","time":T}, with "score" added before the closing brace on request.
    std::string json = fmt::format("{{\"game\":\"{}\",\"time\":{}", kPackage, GameClock::currentTime());
    if (withScore)
        json += fmt::format(",\"score\":{}", game_ != nullptr ? game_->getUserDataScore() : 0);
    json += "}";
    sendJEvent(event, EventValue(static_cast<Widget*>(this)), json);
}

void Zarovuda::update(JTime elapsed)
{
    if (startPending_) {
        // Cleared before the start, so the game is started once per appearance; without a package
        // it is cleared too and drawing goes on.
        startPending_ = false;
        if (game_ != nullptr)
            startGame();
    }
    LayoutMatchDirect::update(elapsed);
}

void Zarovuda::draw()
{
    if (startPending_)
        return;
    LayoutMatchDirect::draw();
}

ofPoint Zarovuda::toScreen(const ofPoint& point) const
{
    // The inverse of the local matrix takes the point into the widget's own coordinates, which the
    // bounds test in touchDown() compares with its width and height.
    return getLocalMatrix().inverse().applyToPoint(point);
}

bool Zarovuda::touchDown(const ofPoint& point)
{
    if (LayoutMatchDirect::touchDown(point))
        return true;
    const ofPoint local = toScreen(point);
    const ofRectangle bounds = getBounds();
    // The edges themselves are outside: x must be above 0 and below the width.
    if (local.x > 0.0f && local.y > 0.0f && local.x < bounds.width && local.y < bounds.height)
        return fieldTouchDown(static_cast<int>(local.x), static_cast<int>(local.y));
    return false;
}

void Zarovuda::touchMoved(const ofPoint& point)
{
    LayoutMatchDirect::touchMoved(point);
    const ofPoint local = toScreen(point);
    // No bounds test here, so a drag that leaves the widget still reaches the field, with
    // coordinates that may be negative or past its size.
    fieldTouchMoved(static_cast<int>(local.x), static_cast<int>(local.y));
}

void Zarovuda::touchUp(const ofPoint& point)
{
    LayoutMatchDirect::touchUp(point);
    const ofPoint local = toScreen(point);
    fieldTouchUp(static_cast<int>(local.x), static_cast<int>(local.y));
}

void Zarovuda::describe(std::string& out) const
{
    LayoutMatchDirect::describe(out);
    out += " ";
    describeGame(out);
}
