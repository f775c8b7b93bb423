#pragma once

#include "ui/Badge.h"

// A badge (layout tag "ArtifactsBadge") that, each time it is shown, has the
// product object announce the artifacts that have newly become available
// ("NEW_ARTIFACTS" with their count), so that badges listening to that event
// show the number.
class ArtifactsBadge : public Badge {
public:
    void willAppear() override;
};
