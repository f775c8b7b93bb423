/*
 * Defines the default constructor and destructor of the action base.
 */
#include "animation/Action.h"

Action::Action() = default;

Action::~Action() = default;
