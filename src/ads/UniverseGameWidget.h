#pragma once

#include "ads/UniverseManagerListener.h"
#include "ui/Widget.h"

// A showcase game's panel (layout tag "UniverseGameWidget"), named after the
// game's showcase key: its banner "baner_img", link buttons "but0"... with
// their pictures "but0_img"..., and platform icons "pl0"... when it has a
// "platforms" child. Hidden for an invalid game; filled again on every
// appearance and after every picture the showcase stores.
class UniverseGameWidget : public Widget, public UniverseManagerListener {
public:
    UniverseGameWidget() = default;
    ~UniverseGameWidget() override;

    void willAppear() override;
    void didDisappear() override;
    virtual void refresh();
    void onImageStored() override { refresh(); }
};
