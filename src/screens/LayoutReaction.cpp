/*
 * Turns a reaction document into a timed scene inside "elements". Each known source gets a picture
 * that starts at its given rectangle, follows a spline to the centre and is hidden after the
 * flight time. The results come from getResults, not from the document; they wait hidden at the
 * centre and are shown after the same delay. Pictures and effectors are only set up here and
 * handed to inherited methods.
 */
#include "screens/LayoutReaction.h"

#include "animation/EffectorWidgetMove.h"
#include "animation/EffectorWidgetSetVisible.h"
#include "animation/EffectorWidgetSplineMove.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "math/ofMath.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"

#include <cstdlib>
#include <string>

namespace {

// A whole number in [0, range); 0 for an empty range.
float randomBelow(unsigned range)
{
    if (range == 0)
        return 0.0f;
    unsigned value = static_cast<unsigned>(ofRandomuf() * 16777216.0f);
    return static_cast<float>(value % range);
}

// Returns a fresh effector that the caller must hand on, here to addEffector.
EffectorWidgetSetVisible* setVisibleAfter(Widget* target, bool visible, JTime delay)
{
    auto* effector = new EffectorWidgetSetVisible(visible);
    effector->setTarget(target);
    effector->setDelay(delay);
    return effector;
}

} // namespace

void LayoutReaction::buildElements(const std::string& document)
{
    Widget* elements = findChild("elements", true);
    if (elements == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    ElementImagesManager2* registry = services != nullptr ? services->getElementImagesManager() : nullptr;
    float maxW = registry != nullptr ? registry->getMaxBorderWidth() : 0.0f;
    float maxH = registry != nullptr ? registry->getMaxBorderHeight() : 0.0f;
    ofRectangle area = elements->getFrame();
    // The largest border is taken off so that a picture up to that size fits at any random point:
    // width 800 and border 100 give x from 0 to 699. An area no larger than the border gives 0,
    // which keeps a negative value out of the unsigned cast.
    unsigned rangeX = area.width > maxW ? static_cast<unsigned>(area.width - maxW) : 0;
    unsigned rangeY = area.height > maxH ? static_cast<unsigned>(area.height - maxH) : 0;
    ofPoint centre = centrePoint();
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getGame(getGameName()) : nullptr;
    if (game == nullptr)
        return;
    const JTime flight = getFlightTime();

    Json json(document.empty() ? std::string("{}") : document);
    JsonNode sources = json.get("elements");
    for (int i = 0; !sources.isNull() && i < sources.childCount(); ++i) {
        JsonNode entry = sources.at(i);
        std::string name = entry.get("name").asString();
        std::vector<std::string> pieces;
        splitString(pieces, entry.get("rect").asString(), ",;", true);
        std::vector<float> numbers;
        for (const std::string& piece : pieces)
            numbers.push_back(std::strtof(piece.c_str(), nullptr));
        // Missing numbers become 0 and extra ones are dropped, so the four reads below stay in
        // bounds; two numbers alone give a picture of zero size.
        numbers.resize(4, 0.0f);
        Game::ElementInfo* record = game->findElement(name);
        // An unknown source is skipped but uses up its index, so the effector names can have gaps:
        // "e0", then "e2".
        if (record == nullptr)
            continue;
        ofPoint start = elements->convertPointFrom(nullptr, ofPoint(numbers[0], numbers[1]));
        float w = numbers[2];
        float h = numbers[3];
        auto* picture = new ElementImage(record, std::to_string(i));
        picture->setFrame(ofRectangle(start.x, start.y, w, h));
        elements->addChild(picture, 0, true);
        addCreatedWidget(picture);
        auto* flightPath = new EffectorWidgetSplineMove();
        flightPath->setTarget(picture);
        flightPath->points().push_back(start);
        // Separate statements fix the order of the random draws, which C++ leaves open among the
        // arguments of one call.
        float x1 = randomBelow(rangeX);
        float y1 = randomBelow(rangeY);
        flightPath->points().push_back(ofPoint(x1, y1));
        float x2 = randomBelow(rangeX);
        float y2 = randomBelow(rangeY);
        flightPath->points().push_back(ofPoint(x2, y2));
        // Half the size is taken off because the points place the frame's corner; the picture's
        // middle ends on the centre.
        flightPath->points().push_back(ofPoint(centre.x - w / 2.0f, centre.y - h / 2.0f));
        flightPath->setDuration(flight);
        addNamedEffector("e" + std::to_string(i), flightPath, true);
        addEffector(setVisibleAfter(picture, false, flight), true);
    }

    const std::vector<ResultEntry>& results = getResults();
    const size_t n = results.size();
    for (size_t k = 0; k < n; ++k) {
        auto* picture = new ElementImage(game->findElement(results[k].name), "3");
        if (game->findElement(results[k].name) == nullptr)
            picture->setElementName(std::string());
        ofRectangle frame = picture->getFrame();
        float w = frame.width;
        float h = frame.height;
        picture->setFrame(ofRectangle(centre.x - w / 2.0f, centre.y - h / 2.0f, w, h));
        picture->setVisible(false);
        elements->addChild(picture, 0, true);
        addCreatedWidget(picture);
        addEffector(setVisibleAfter(picture, true, flight), true);
        if (n != 1) {
            float row = static_cast<float>(n) * w + static_cast<float>(n - 1) * 4.0f;
            // The offset from the centre to the picture's place in a row with gaps of 4. Three
            // pictures 100 wide make a row of 308 and offsets of 104, 0 and -104, so the first
            // result ends at the largest x.
            float dx = row / 2.0f - w / 2.0f - static_cast<float>(k) * (w + 4.0f);
            addEffector(EffectorWidgetMove::moveBy(picture, ofPoint(dx, 0.0f), nullptr, flight.seconds(), 1.0),
                        true);
        }
    }
}
