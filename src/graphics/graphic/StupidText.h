#pragma once

#include "graphics/graphic/BaseRenderedText.h"

namespace graphic {

// One line, centred on the node's origin.
class StupidText : public BaseRenderedText {
public:
    using BaseRenderedText::BaseRenderedText;
    void drawSelf() override;
};

} // namespace graphic
