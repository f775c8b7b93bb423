#pragma once

#include "ui/WidgetServices.h"

// The toolkit's services with every default answer; tests derive from it and
// answer what they need.
class NullWidgetServices : public WidgetServices {};
