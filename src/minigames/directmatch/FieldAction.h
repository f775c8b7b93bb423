#pragma once

#include <vector>

namespace zo_directmatch {

class RenderedMatch2Element;

// The outcome of a move on the direct-match field, playing over several
// frames. It takes the tiles it works on out of the field and owns them; once
// it reports finished the screen runs `finish`, which applies its consequence
// (and may queue further actions), then deletes it. Deleting an action
// without finishing it only releases what it holds.
class FieldAction {
public:
    FieldAction() = default;
    virtual ~FieldAction() = default;
    FieldAction(const FieldAction&) = delete;
    FieldAction& operator=(const FieldAction&) = delete;

    virtual void update(float dt) = 0;
    virtual bool isFinished() const = 0;
    virtual void draw() = 0;
    virtual void finish() {}

protected:
    // Every effector of every tile has finished (missing tiles count as finished).
    static bool allFinished(const std::vector<RenderedMatch2Element*>& tiles);
    static void updateAll(const std::vector<RenderedMatch2Element*>& tiles, float dt);
    static void drawAll(const std::vector<RenderedMatch2Element*>& tiles);
    static void drawAllReversed(const std::vector<RenderedMatch2Element*>& tiles);
    static void deleteAll(std::vector<RenderedMatch2Element*>& tiles);
};

} // namespace zo_directmatch
