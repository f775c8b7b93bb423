/*
 * Defines the settings store's virtual destructor out of line, in a single translation unit.
 */
#include "core/ExternalConfig.h"

ExternalConfig::~ExternalConfig() = default;
