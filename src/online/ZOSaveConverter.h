#pragma once

#include "online/SaveConverterCommon.h"

// The product's own conversions: the winter packages, once per install and
// again after saves were replaced by a download.
class ZOSaveConverter : public SaveConverterCommon {
public:
    void onSavesReplaced() override;
    void convertProductSaves() override;
};
