#pragma once

#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Widget.h"

#include <string>

class Label;

// "StatusBarArtDescHeader": the name of the artifact whose description is
// open ("set_art_desc_header"), through the property "alias" (one "%s") on
// "text"; listens for its whole life and keeps the name across showings.
class StatusBarArtDescHeader : public Widget, public EventListener {
public:
    StatusBarArtDescHeader();
    void willAppear() override;
    bool onEvent(const Event& event) override;
    void refresh();
    const std::string& getArtifactName() const { return artifactName_; }

private:
    WeakRef<Label> textLabel_;
    std::string artifactName_;
};
