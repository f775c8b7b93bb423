#pragma once

#include "ui/Widget.h"

#include <string>

// The build label (layout tag "ProductID"): its descendant label "value" shows
// version, revision, edition, game id and variant, platform and device id,
// joined by "/", each time the widget is about to appear.
class ProductID : public Widget {
public:
    void willAppear() override;
    void refresh();
};

// The build's line; empty answers keep their "/".
std::string buildProductIdLine();
