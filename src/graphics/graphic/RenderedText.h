/*
 * Gives StupidText a second type name, with the same constructors and behaviour.
 */
#pragma once

#include "graphics/graphic/StupidText.h"

namespace graphic {

class RenderedText : public StupidText {
public:
    using StupidText::StupidText;
};

} // namespace graphic
