#pragma once

#include "model/ProgressCounts.h"
#include "ui/Widget.h"

// A widget that shows a progress record: the cloud dialog hands its labels the
// local and the cloud counts.
class ICloudSyncProgressLabel : public Widget {
public:
    ~ICloudSyncProgressLabel() override = default;
    virtual void setProgress(const ProgressCounts& counts) = 0;
};
