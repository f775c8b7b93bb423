/*
 * Decides a touch by the hit test alone, bypassing Widget's own touchDown.
 */
#include "menus/CreditsBase.h"

namespace Credits {

Base::Base(const std::string& name) : Widget(name) {}

Base::~Base() = default;

bool Base::touchDown(const ofPoint& point)
{
    ofPoint local;
    return hitTest(point, local);
}

} // namespace Credits
